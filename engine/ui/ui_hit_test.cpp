/*
 * Finds what lies under a canvas point by a depth-first walk that hands each parent's composed
 * centre and scale down to its children. Topmost yields the object that catches the press, and
 * HitTest then climbs from it through its parents to a live Button or Slider. ButtonAt, SliderAt
 * and ClickAt build on the one-argument HitTest, which gathers the current runtime's roots afresh
 * on each call.
 */
#include "engine/ui/ui_hit_test.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

template <class T>
T* Live(const GameObject& obj) {
  // A disabled behaviour is passed over, so a later enabled one of the same type still counts.
  for (auto& b : obj.Behaviours())
    if (auto* t = dynamic_cast<T*>(b.get()); t && t->IsActiveAndEnabled()) return t;
  return nullptr;
}

bool CatchesPresses(const GameObject& obj) {
  if (Live<Button>(obj) || Live<Slider>(obj)) return true;
  const Image* image = Live<Image>(obj);
  return image && image->RaycastTarget();
}

// Walks in reverse drawing order, carrying the parent's canvas centre and scale.
GameObject* Topmost(GameObject& obj, Vec2 parentCenter, Vec2 parentScale, Vec2 point) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return nullptr;
  const UiPlacement place = PlacementOf(obj);
  const Vec2 center{parentCenter.x + parentScale.x * place.position.x,
                    parentCenter.y + parentScale.y * place.position.y};
  const Vec2 scale{parentScale.x * place.scale.x, parentScale.y * place.scale.y};
  // Scales multiply downward, so a zero on either axis leaves the whole subtree without area.
  if (scale.x == 0 || scale.y == 0) return nullptr;
  const auto& children = obj.Children();
  // The parent's own box is not tested first, so a child lying outside it can still be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (GameObject* hit = Topmost(**it, center, scale, point)) return hit;
  const UiRect* rect = obj.GetComponent<UiRect>();
  if (rect && CatchesPresses(obj) && BoxContains(center, rect->Size(), scale, point)) return &obj;
  return nullptr;
}

}  // namespace

bool OnCanvas(Vec2 p) { return std::abs(p.x) <= kCanvasSize.x / 2 && std::abs(p.y) <= kCanvasSize.y / 2; }

UiHit HitTest(const std::vector<GameObject*>& roots, Vec2 canvasPoint) {
  UiHit hit;
  if (!OnCanvas(canvasPoint)) return hit;
  for (auto it = roots.rbegin(); it != roots.rend() && !hit.object; ++it)
    hit.object = Topmost(**it, {0, 0}, {1, 1}, canvasPoint);
  for (GameObject* o = hit.object; o; o = o->Parent()) {
    // An object with both controls answers as a button, since this test comes first.
    if (Button* b = Live<Button>(*o)) {
      if (b->Interactable()) hit.button = b;
      break;
    }
    if (Slider* s = Live<Slider>(*o)) {
      if (s->Interactable()) hit.slider = s;
      break;
    }
  }
  return hit;
}

UiHit HitTest(Vec2 canvasPoint) {
  Runtime& rt = Runtime::Current();
  std::vector<GameObject*> roots;
  if (Scene* active = rt.GetScenes().Active()) roots = active->Roots();
  // Appended last and walked from the back, these are tried before the active scene's roots.
  for (GameObject* r : rt.GetScenes().Persistent().Roots()) roots.push_back(r);
  return HitTest(roots, canvasPoint);
}

Button* ButtonAt(Vec2 canvasPoint) { return HitTest(canvasPoint).button; }

Slider* SliderAt(Vec2 canvasPoint) { return HitTest(canvasPoint).slider; }

bool ClickAt(Vec2 canvasPoint) {
  Button* b = ButtonAt(canvasPoint);
  return b && b->Press();
}

}  // namespace engine
