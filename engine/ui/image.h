#pragma once
// A picture or a plain tinted box filling its element's UiRect. A filled image
// shows only FillAmount of itself: from the left edge (Horizontal) or clockwise
// from the top (Radial); FillMethod::None always shows all of it.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class Sprite;

enum class FillMethod { None, Horizontal, Radial };

class Image : public Behaviour {
 public:
  Image() = default;
  explicit Image(Color color) : color_(color) {}

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // Empty draws the tint alone.
  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  void SetSprite(Sprite sprite);

  // Names one of the game's vector pictures (assets/pictures/NAME.svg), which
  // the window renders at its own scale in place of the sprite; empty draws the
  // sprite or the tint.
  const std::string& PictureName() const { return pictureName_; }
  void SetPictureName(std::string name) { pictureName_ = std::move(name); }

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; not a number reads as 0.
  void SetFillAmount(float amount);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }

  // Whether the image catches pointer presses, so that nothing under it gets
  // them (see ui_hit_test.h).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

 private:
  Color color_ = Color::White();
  std::shared_ptr<const Sprite> sprite_;
  std::string pictureName_;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::None;
  bool raycastTarget_ = true;
};

}  // namespace engine
