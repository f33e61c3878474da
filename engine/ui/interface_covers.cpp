/*
 * Collects the canvas boxes that the visible interface covers, and tests points against such
 * boxes. InterfaceCovers walks the active scene's and the persistent interface roots depth first,
 * passing centre, scale and opacity down from parent to child. What draws adds its box, clipped to
 * the canvas, to one shared list, which is then thinned of boxes lying inside others.
 */
#include "engine/ui/interface_covers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_opacity.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

template <class T>
const T* LiveCover(const GameObject& obj) {
  const T* t = obj.GetComponent<T>();
  return t && !t->IsDestroyed() && t->Enabled() ? t : nullptr;
}

bool Draws(const GameObject& obj) {
  if (const Image* image = LiveCover<Image>(obj)) {
    // The fill amount counts only with a fill method, so an emptied bar covers nothing while a
    // plain image ignores it.
    const float fill = image->GetFillMethod() == FillMethod::None ? 1.0f : image->FillAmount();
    if (image->GetColor().a > 0.004f && fill > 0) return true;
  }
  if (const Text* text = LiveCover<Text>(obj))
    if (!text->GetText().empty() && text->FontSize() > 0 && text->GetColor().a > 0.004f) return true;
  return false;
}

struct Walk {
  const std::vector<const GameObject*>& except;
  std::vector<CanvasBox>& out;

  void Tree(const GameObject& obj, Vec2 parentCenter, Vec2 parentScale, float parentAlpha) {
    if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
    float alpha = parentAlpha;
    // Opacities multiply down the tree: 0.2 inside 0.2 gives 0.04, which ends the branch below.
    if (const UiOpacity* opacity = LiveCover<UiOpacity>(obj)) alpha *= opacity->Value();
    // Faded nearly away, it hides nothing.
    if (alpha < 0.05f) return;
    // An excepted object takes its whole subtree out with it.
    if (std::find(except.begin(), except.end(), &obj) != except.end()) return;
    const UiPlacement place = PlacementOf(obj);
    // A child at x 10 under a parent centred at 100 with scale 2 lands at 120.
    const Vec2 center{parentCenter.x + parentScale.x * place.position.x,
                      parentCenter.y + parentScale.y * place.position.y};
    const Vec2 scale{parentScale.x * place.scale.x, parentScale.y * place.scale.y};
    if (scale.x == 0 || scale.y == 0) return;
    if (const UiRect* rect = LiveCover<UiRect>(obj); rect && Draws(obj)) {
      // A mirrored element has a negative scale; without abs its min and max would swap and the
      // box be dropped.
      const Vec2 half{std::abs(rect->Size().x * scale.x) * 0.5f, std::abs(rect->Size().y * scale.y) * 0.5f};
      CanvasBox box{center - half, center + half};
      box.min = {std::max(box.min.x, kCanvasBox.min.x), std::max(box.min.y, kCanvasBox.min.y)};
      box.max = {std::min(box.max.x, kCanvasBox.max.x), std::min(box.max.y, kCanvasBox.max.y)};
      if (box.min.x < box.max.x && box.min.y < box.max.y) out.push_back(box);
    }
    for (const GameObject* child : obj.Children()) Tree(*child, center, scale, alpha);
  }
};

}  // namespace

std::vector<CanvasBox> InterfaceCovers(Runtime& rt, const std::vector<const GameObject*>& except) {
  std::vector<CanvasBox> all;
  Walk walk{except, all};
  for (Scene* scene : {rt.GetScenes().Active(), &rt.GetScenes().Persistent()})
    if (scene)
      for (const GameObject* root : scene->Roots())
        // The world's objects draw nothing on the canvas; only interface roots are walked.
        if (root->GetComponent<UiRect>()) walk.Tree(*root, {0, 0}, {1, 1}, 1);
  // A label on its badge, a knob in its pad: the outer box says it all.
  std::vector<CanvasBox> kept;
  for (std::size_t i = 0; i < all.size(); ++i) {
    bool inside = false;
    // Of two boxes that contain each other only the earlier stays; without the index test both
    // would vanish.
    for (std::size_t j = 0; j < all.size() && !inside; ++j)
      if (i != j && all[j].Contains(all[i]) && !(all[i].Contains(all[j]) && j > i)) inside = true;
    if (!inside) kept.push_back(all[i]);
  }
  return kept;
}

// A positive margin shrinks each box, and points on the shrunken border count as outside.
bool UnderAny(const std::vector<CanvasBox>& boxes, Vec2 p, float margin) {
  for (const CanvasBox& b : boxes)
    if (p.x > b.min.x + margin && p.x < b.max.x - margin && p.y > b.min.y + margin && p.y < b.max.y - margin)
      return true;
  return false;
}

}  // namespace engine
