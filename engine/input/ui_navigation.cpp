/*
 * Moves a menu focus among the buttons and sliders whose centre passes the hit test. Each frame
 * EarlyUpdate notes where the focus is and hands pressed keys to Navigate, which gathers the
 * targets afresh, then picks a first focus, presses, adjusts a slider or moves on. The focus and
 * scope are weak references, and whether the focus still counts is worked out on each request, so
 * covering or hiding a control needs no call here.
 */
#include "engine/input/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

void Walk(GameObject& obj, const std::function<void(GameObject&)>& fn) {
  // Returning here skips the whole subtree, so children of an inactive object are not visited.
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  fn(obj);
  for (GameObject* c : obj.Children()) Walk(*c, fn);
}

bool Reachable(GameObject& obj) {
  if (!obj.GetComponent<UiRect>()) return false;
  const Vec2 centre = CanvasCenter(obj);
  if (!OnCanvas(centre)) return false;
  const UiHit hit = HitTest(centre);
  // The hit must be this very button, so one covered at its centre does not count even if its
  // edges show.
  if (auto* b = obj.GetComponent<Button>(); b && b->IsActiveAndEnabled() && b->Interactable())
    return hit.button == b;
  if (auto* s = obj.GetComponent<Slider>(); s && s->IsActiveAndEnabled() && s->Interactable()) return hit.slider == s;
  return false;
}

Vec2 Direction(Key key) {
  switch (key) {
    case Key::Up: return {0, 1};
    case Key::Down: return {0, -1};
    case Key::Left: return {-1, 0};
    case Key::Right: return {1, 0};
    default: return {};
  }
}

GameObject* Nearest(const std::vector<GameObject*>& targets, Vec2 to) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* t : targets)
    if (const float d = (CanvasCenter(*t) - to).Length(); d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  return best;
}

// A button straight below beats a nearer one askew.
GameObject* Toward(const std::vector<GameObject*>& targets, const GameObject* from, Vec2 d) {
  const Vec2 at = CanvasCenter(*from);
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (GameObject* t : targets) {
    if (t == from) continue;
    const Vec2 v = CanvasCenter(*t) - at;
    const float along = v.x * d.x + v.y * d.y;
    // Drops whatever lies behind or level with the start; the one unit of slack keeps tiny offsets
    // in a row from counting as a way up or down.
    if (along <= 1.0f) continue;
    const float aside = std::abs(v.x * d.y - v.y * d.x);
    // Pressing Down, a button 100 straight below scores 100, while one 60 down and 30 aside scores
    // 60 + 2 * 30 = 120 and loses.
    if (const float score = along + 2.0f * aside; score < bestScore) {
      best = t;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

GameObject* UiNavigation::Neighbour(const std::vector<GameObject*>& targets, const GameObject* from, Key key) {
  const Vec2 d = Direction(key);
  return d.x == 0 && d.y == 0 ? nullptr : Toward(targets, from, d);
}

UiNavigation& UiNavigation::Of(Runtime& rt) {
  if (auto* n = rt.FindService<UiNavigation>()) return *n;
  return rt.AddService(std::make_unique<UiNavigation>());
}

std::vector<GameObject*> UiNavigation::Targets() {
  std::vector<GameObject*> out;
  Runtime& rt = Runtime::Current();
  auto collect = [&](GameObject& o) {
    if (Reachable(o)) out.push_back(&o);
  };
  if (Scene* active = rt.GetScenes().Active())
    for (GameObject* r : active->Roots()) Walk(*r, collect);
  for (GameObject* r : rt.GetScenes().Persistent().Roots()) Walk(*r, collect);
  // FindService rather than Of, so that listing the targets does not create the service.
  const UiNavigation* nav = rt.FindService<UiNavigation>();
  if (const GameObject* scope = nav ? nav->scope_.Get() : nullptr) {
    std::vector<GameObject*> within;
    for (GameObject* o : out)
      for (const GameObject* p = o; p; p = p->Parent())
        if (p == scope) {
          within.push_back(o);
          break;
        }
    if (!within.empty()) return within;
  }
  return out;
}

GameObject* UiNavigation::Focused() const {
  GameObject* f = focused_.Get();
  // focused_ itself is not cleared, so a control that was covered for a moment has its focus back
  // once uncovered, unless a key chose another meanwhile.
  return f && f->ActiveInHierarchy() && Reachable(*f) ? f : nullptr;
}

std::string UiNavigation::Navigate(Key key) {
  if (!enabled_) return "the menus take no navigation now (the keys and the pad play the level)";
  const std::vector<GameObject*> targets = Targets();
  if (targets.empty()) return "nothing could be pressed now";
  visible_ = true;
  GameObject* focus = Focused();
  if (!focus) {
    // A first focus starts in the middle of the screen, where a menu keeps
    // its main choice (Play, Resume).
    focus = Nearest(targets, hadFocus_ ? lastAt_ : Vec2{0, 0});
    focused_ = focus;
    lastAt_ = CanvasCenter(*focus);
    hadFocus_ = true;
    return "";
  }
  if (key == Key::Confirm) {
    if (auto* b = focus->GetComponent<Button>()) b->Press();
    return "";
  }
  const Vec2 d = Direction(key);
  if (d.x == 0 && d.y == 0) return "";
  // Up and Down have d.x of 0 and pass on to the move below, which is how the focus leaves a
  // slider.
  if (auto* s = focus->GetComponent<Slider>(); s && d.x != 0) {
    s->SetValue(s->Value() + d.x * (s->MaxValue() - s->MinValue()) * 0.1f);
    return "";
  }
  if (GameObject* next = Neighbour(targets, focus, key)) {
    focused_ = next;
    lastAt_ = CanvasCenter(*next);
  }
  return "";
}

void UiNavigation::EarlyUpdate() {
  Input* input = Runtime::Current().FindService<Input>();
  if (!input) return;
  if (input->PointerPressed()) visible_ = false;
  // Comes before the enabled check so that lastAt_ follows a moving control even while navigation
  // is off. Once the focus is lost, lastAt_ keeps its last place for Navigate to start from.
  if (GameObject* f = Focused()) lastAt_ = CanvasCenter(*f);
  if (!enabled_) return;
  // Keys that go down in the same frame are all handled, in this order, so a direction moves the
  // focus before Confirm presses it.
  for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Confirm})
    if (input->KeyDown(key)) Navigate(key);
}

}  // namespace engine
