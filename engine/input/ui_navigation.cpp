/*
 * Moves a keyboard or pad focus over the menu's buttons and sliders. What can be focused is worked
 * out afresh on each query, by walking the scene objects and hit testing their centres, so panels
 * that open, slide or close need not report anything. EarlyUpdate takes the input and either lets
 * ShowFocusAtOnce place a first focus or hands the pressed keys to Navigate, which places, moves
 * or uses the focus. Both store it through Focus, whose remembered position outlives the focused
 * control and guides the next first choice.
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
  // An inactive or destroyed object cuts off its whole subtree. Parents come before their
  // children, which gives Targets its order.
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  fn(obj);
  for (GameObject* c : obj.Children()) Walk(*c, fn);
}

bool Reachable(GameObject& obj) {
  if (!obj.GetComponent<UiRect>()) return false;
  const Vec2 centre = CanvasCenter(obj);
  if (!OnCanvas(centre)) return false;
  // The hit must be this very control, so one whose centre lies under something else is left out
  // even if its edges show.
  const UiHit hit = HitTest(centre);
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
  // Equal distances keep the earlier target, as the comparison is strict; an empty list gives
  // nullptr.
  return best;
}

// Where a first focus lands: on a control its panel marks as the first choice
// (Button::FirstFocus), else on the one nearest `to`.
GameObject* FirstChoice(const std::vector<GameObject*>& targets, Vec2 to) {
  std::vector<GameObject*> marked;
  for (GameObject* t : targets)
    if (auto* b = t->GetComponent<Button>(); b && b->FirstFocus()) marked.push_back(t);
  // Among several marked buttons the one nearest the middle of the screen wins, and `to` plays no
  // part.
  return marked.empty() ? Nearest(targets, to) : Nearest(marked, Vec2{0, 0});
}

bool Marked(const std::vector<GameObject*>& targets) {
  return std::any_of(targets.begin(), targets.end(), [](GameObject* t) {
    auto* b = t->GetComponent<Button>();
    return b && b->FirstFocus();
  });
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
    // Targets level with the start or behind it are out; the one unit of slack keeps rounding in a
    // row's layout from counting as a way up or down.
    if (along <= 1.0f) continue;
    const float aside = std::abs(v.x * d.y - v.y * d.x);
    // Going down from (0, 0), a button at (0, -100) scores 100, while one at (40, -60) scores 60 +
    // 2 * 40 = 140 and loses though it is nearer.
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
  // Looked up without Of, so that merely asking for the targets never creates the service.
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

// The stored reference is not cleared here, so a control covered for a while has its focus back
// once uncovered, unless another took it meanwhile.
GameObject* UiNavigation::Focused() const {
  GameObject* f = focused_.Get();
  return f && f->ActiveInHierarchy() && Reachable(*f) ? f : nullptr;
}

std::string UiNavigation::Navigate(Key key) {
  if (!enabled_) return "the menus take no navigation now (the keys and the pad play the level)";
  const std::vector<GameObject*> targets = Targets();
  if (targets.empty()) return "nothing could be pressed now";
  visible_ = true;
  GameObject* focus = Focused();
  if (!focus) {
    // A panel's first choice, else where the focus was, else the middle of
    // the screen.
    Focus(FirstChoice(targets, hadFocus_ ? lastAt_ : Vec2{0, 0}));
    return "";
  }
  if (key == Key::Confirm) {
    if (auto* b = focus->GetComponent<Button>()) b->Press();
    return "";
  }
  const Vec2 d = Direction(key);
  if (d.x == 0 && d.y == 0) return "";
  if (auto* s = focus->GetComponent<Slider>(); s && d.x != 0) {
    // With a range of 0 to 10, Right takes 3 to 4. Up and Down skip this branch and move the focus
    // off the slider.
    s->SetValue(s->Value() + d.x * (s->MaxValue() - s->MinValue()) * 0.1f);
    return "";
  }
  if (GameObject* next = Neighbour(targets, focus, key)) Focus(next);
  return "";
}

void UiNavigation::Forget() {
  focused_ = nullptr;
  lastAt_ = {};
  hadFocus_ = false;
  enabled_ = true;
  visible_ = false;
  lastTargets_.clear();
  settled_ = 0;
}

void UiNavigation::Focus(GameObject* target) {
  focused_ = target;
  lastAt_ = CanvasCenter(*target);
  hadFocus_ = true;
}

bool UiNavigation::ShowFocusAtOnce() {
  const std::vector<GameObject*> targets = Targets();
  // A changed set restarts the count at 0, so with kSettleFrames at 10 the eleventh call in a row
  // to see the same set passes. The stored pointers are only compared, never followed.
  settled_ = !targets.empty() && targets == lastTargets_ ? settled_ + 1 : 0;
  lastTargets_ = targets;
  // A panel still sliding in has only some of its controls on the screen:
  // without a marked first choice the focus waits for the set to settle.
  if (targets.empty() || (!Marked(targets) && settled_ < kSettleFrames)) return false;
  Focus(FirstChoice(targets, hadFocus_ ? lastAt_ : Vec2{0, 0}));
  visible_ = true;
  return true;
}

void UiNavigation::EarlyUpdate() {
  Input* input = Runtime::Current().FindService<Input>();
  if (!input) return;
  if (input->PointerPressed()) visible_ = false;
  // Refreshed while the focus holds, even with navigation off, so that after a panel slides away
  // the position is the control's last reachable one.
  if (GameObject* f = Focused()) lastAt_ = CanvasCenter(*f);
  if (!enabled_) return;
  // A key that comes with the focus shown at once only shows it, as the
  // first key always has.
  if (input->KeysUsedLast() && !Focused() && ShowFocusAtOnce()) return;
  // Confirm comes last, so Down and Confirm in one frame press the control that Down has just
  // reached.
  for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Confirm})
    if (input->KeyDown(key)) Navigate(key);
}

}  // namespace engine
