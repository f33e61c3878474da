#pragma once
// A piece of a texture drawn as one picture, with the point it is placed by and
// how many texture pixels make one world unit.
#include <memory>

#include "engine/core/math.h"
#include "engine/media/texture.h"

namespace engine {

// In texture pixels, from the top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

class Sprite {
 public:
  static constexpr float kDefaultPixelsPerUnit = 100.0f;

  Sprite() = default;
  // Pivot is a fraction of the rect, (0, 0) top-left to (1, 1) bottom-right;
  // values outside are clamped.
  Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = kDefaultPixelsPerUnit);

  // Covers the whole picture.
  [[nodiscard]] static Sprite Create(std::shared_ptr<const Texture> texture,
                                     Vec2 pivot = {0.5f, 0.5f},
                                     float pixelsPerUnit = kDefaultPixelsPerUnit);

  const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
  const PixelRect& Rect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units.
  Vec2 Size() const;
  bool Empty() const { return !texture_ || rect_.width <= 0 || rect_.height <= 0; }

 private:
  std::shared_ptr<const Texture> texture_;
  PixelRect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

}  // namespace engine
