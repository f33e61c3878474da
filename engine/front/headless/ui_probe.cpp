/*
 * Lets scripted commands act on widgets only where a press at the widget's centre would land, and
 * reports objects as JSON events. Click, SetSlider and ReportState find one object through
 * Resolve, while PressOperation and HoldPoint walk the loaded scenes and demand exactly one usable
 * candidate. The refusal helpers turn state checks and a hit test into one message, where an empty
 * string means go ahead. Nothing is kept between calls, so each judges the scenes as they are at
 * that moment. HoldPoint only finds the point; the holding is left to the caller.
 */
#include "engine/front/headless/ui_probe.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/inspectable.h"
#include "engine/core/runtime.h"
#include "engine/front/headless/scenario.h"
#include "engine/input/hold_button.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui_probe {

namespace {

// A message names at most this many candidates.
constexpr std::size_t kNamedAtMost = 4;

Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Visits a parent before its children. A destroyed object hides its whole subtree, but inactive
// ones are visited, so that callers can refuse them by name instead of reporting them as unknown.
void Walk(GameObject& obj, const std::function<void(GameObject&)>& fn) {
  if (obj.IsDestroyed()) return;
  fn(obj);
  for (GameObject* c : obj.Children()) Walk(*c, fn);
}

// Every object of the loaded scenes, the active scene first.
void ForEachObject(Runtime& rt, const std::function<void(GameObject&)>& fn) {
  // There may be no active scene; the persistent one is walked either way.
  if (Scene* active = rt.GetScenes().Active())
    for (GameObject* r : active->Roots()) Walk(*r, fn);
  for (GameObject* r : rt.GetScenes().Persistent().Roots()) Walk(*r, fn);
}

std::string Point(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", double(p.x), double(p.y));
  return buf;
}

// A list of objects for a message: the first few paths, then how many more.
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  // With six items this gives the first four, separated by commas, then " and 2 more".
  for (std::size_t i = 0; i < items.size() && i < kNamedAtMost; ++i) out += (i ? ", " : "") + items[i];
  if (items.size() > kNamedAtMost) out += " and " + std::to_string(items.size() - kNamedAtMost) + " more";
  return out;
}

// The object itself or the nearest parent at scale 0 in x or y.
const GameObject* ScaledToNothing(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->Parent()) {
    const Vec3 s = o->GetTransform().LocalScale();
    // Scales multiply down the hierarchy, so a single zero on a parent flattens everything below
    // it. Only x and y matter, as the canvas is flat.
    if (s.x == 0 || s.y == 0) return o;
  }
  return nullptr;
}

// Why a player could not reach `widget` now with a press at its centre, or
// empty when the window's hit test would take that press to `reached`.
template <class W>
std::string WhyNotReachable(const GameObject& obj, const W* reached, const W& widget, const char* kind,
                            const UiHit& hit, Vec2 centre) {
  // The checks run from the most specific cause to the least, and the first that applies names the
  // reason. "Covered" is what remains when the widget has a place, is not scaled to zero, lies on
  // the canvas and something else takes the press.
  const std::string what = std::string(kind) + " " + Quoted(obj.Path());
  if (!obj.GetComponent<UiRect>()) return what + " has no place on the canvas";
  // Compares addresses, not names or kinds: the hit must be this very component, as another widget
  // of the same kind on top would also give a non-null `reached`.
  if (reached == &widget) return "";
  const std::string receiver = "a press at its centre " + Point(centre) + " would reach " +
                               (hit.object ? Quoted(hit.object->Path()) : "nothing");
  // Tested before the canvas and cover checks, because a press at a flattened widget's centre
  // lands on whatever lies there and would otherwise be reported as covered.
  if (const GameObject* hidden = ScaledToNothing(obj))
    return what + " is hidden: " + (hidden == &obj ? "it is" : Quoted(hidden->Path()) + " is") + " at scale 0; " +
           receiver;
  if (!OnCanvas(centre)) return what + " is off the canvas; " + receiver;
  // Nothing there catches presses: the widget has nothing that takes them.
  if (!hit.object) return what + " takes no presses; " + receiver;
  return what + " is covered; " + receiver;
}

// Shared by Click and PressOperation. The button's own state is tested before the hit test, so an
// inactive button is called inactive rather than covered.
std::string ButtonRefusal(const GameObject& obj, const Button& button) {
  const std::string what = "button " + Quoted(obj.Path());
  if (!obj.ActiveInHierarchy()) return what + " is inactive";
  if (!button.Enabled()) return what + " is disabled";
  if (!button.Interactable()) return what + " is not interactable";
  const Vec2 centre = CanvasCenter(obj);
  const UiHit hit = HitTest(centre);
  return WhyNotReachable(obj, hit.button, button, "button", hit, centre);
}

// These names are the words HoldPoint compares with the requested action, and ReportState shows
// them too. A new HoldAction needs a case here and a place in the list in HoldPoint's error
// message.
const char* ActionName(HoldAction action) {
  switch (action) {
    case HoldAction::Ahead: return "Ahead";
    case HoldAction::Astern: return "Astern";
    case HoldAction::Left: return "Left";
    case HoldAction::Right: return "Right";
    case HoldAction::Brake: return "Brake";
    case HoldAction::Jump: return "Jump";
    case HoldAction::Sprint: return "Sprint";
  }
  return "";
}

// Why a finger going down at the control's centre would not take it, or empty.
std::string HoldRefusal(const GameObject& obj, const HoldButton& control) {
  const std::string what = "control " + Quoted(obj.Path());
  if (!obj.ActiveInHierarchy()) return what + " is inactive";
  if (!control.Enabled()) return what + " is disabled";
  if (control.IsHeld()) return what + " is held already";
  const Vec2 centre = CanvasCenter(obj);
  const UiHit hit = HitTest(centre);
  // Whether the control is reached is decided by OnScreenControlAt; the general hit test only
  // supplies the object to name in the message.
  const OnScreenControl* reached = OnScreenControlAt(centre);
  // The template argument is spelled out because `reached` and `control` have different static
  // types, from which W could not be deduced. The comparison is then made on OnScreenControl
  // pointers.
  return WhyNotReachable<OnScreenControl>(obj, reached, control, "control", hit, centre);
}

}  // namespace

GameObject* Resolve(Runtime& rt, const std::string& name, std::string& error) {
  // A match from Find ends the search at once; the scan for bare names below is only the fallback.
  if (GameObject* obj = rt.Find(name)) return obj;
  std::vector<GameObject*> named;
  // A name with a slash can only be a path, so it is not compared with bare names.
  if (name.find('/') == std::string::npos)
    ForEachObject(rt, [&](GameObject& o) {
      // Inactive objects count as well, so a hidden namesake is enough to make a bare name
      // ambiguous.
      if (o.Name() == name) named.push_back(&o);
    });
  if (named.size() == 1) return named.front();
  if (named.empty()) {
    error = "no object at " + Quoted(name);
  } else {
    std::vector<std::string> paths;
    for (GameObject* o : named) paths.push_back(Quoted(o->Path()));
    error = Quoted(name) + " names " + std::to_string(named.size()) + " objects (" + Listed(paths) +
            "); give its path";
  }
  return nullptr;
}

// Presses the button component directly once ButtonRefusal finds nothing against it; no pointer
// event is made.
std::string Click(Runtime& rt, const std::string& name) {
  std::string error;
  GameObject* obj = Resolve(rt, name, error);
  if (!obj) return error;
  auto* button = obj->GetComponent<Button>();
  if (!button) return "no button on " + Quoted(obj->Path());
  if (std::string why = ButtonRefusal(*obj, *button); !why.empty()) return why;
  button->Press();
  return "";
}

std::string PressOperation(Runtime& rt, const std::string& operation) {
  std::vector<Button*> pressable;
  std::vector<std::string> refused, otherArguments;
  // The operation without its argument: "OnBackClicked 2" gives "OnBackClicked", and a name
  // without a blank stays whole.
  const std::string bare = operation.substr(0, operation.find(' '));
  ForEachObject(rt, [&](GameObject& o) {
    // Goes through the behaviours instead of asking for one component, so that several buttons on
    // the same object are each considered.
    for (auto& b : o.Behaviours()) {
      auto* button = dynamic_cast<Button*>(b.get());
      if (!button || button->IsDestroyed()) continue;
      const std::string& bound = button->Operation();
      if (bound != operation) {
        // Same operation with another argument: asking for "OnBackClicked 2" when only
        // "OnBackClicked 1" is bound lists the latter as a hint in the final message.
        if (bound.substr(0, bound.find(' ')) == bare) otherArguments.push_back(Quoted(bound));
        continue;
      }
      if (std::string why = ButtonRefusal(o, *button); why.empty())
        pressable.push_back(button);
      else
        refused.push_back(why);
    }
  });
  if (pressable.size() == 1) {
    // Pressed only after the walk has ended, so whatever the press changes in the scenes cannot
    // disturb the iteration.
    pressable.front()->Press();
    return "";
  }
  if (pressable.size() > 1) {
    std::vector<std::string> paths;
    for (Button* b : pressable) paths.push_back(Quoted(b->Owner().Path()));
    return std::to_string(pressable.size()) + " buttons bound to " + Quoted(operation) +
           " could be pressed now (" + Listed(paths) + ")";
  }
  // Buttons with the exact operation that were refused explain the failure better than near
  // matches, so they are reported first and the hints are left out.
  if (!refused.empty())
    return "no button bound to " + Quoted(operation) + " could be pressed now: " + Listed(refused);
  std::string out = "no button is bound to " + Quoted(operation);
  if (!otherArguments.empty()) out += " (bound: " + Listed(otherArguments) + ")";
  return out;
}

std::string SetSlider(Runtime& rt, const std::string& name, float value) {
  std::string error;
  GameObject* obj = Resolve(rt, name, error);
  if (!obj) return error;
  auto* slider = obj->GetComponent<Slider>();
  const std::string what = "slider " + Quoted(obj->Path());
  if (!slider) return "no slider on " + Quoted(obj->Path());
  if (!obj->ActiveInHierarchy()) return what + " is inactive";
  if (!slider->Interactable()) return what + " is not interactable";
  // A player drags a slider from a press on it, so it must be reachable too.
  const Vec2 centre = CanvasCenter(*obj);
  const UiHit hit = HitTest(centre);
  if (std::string why = WhyNotReachable(*obj, hit.slider, *slider, "slider", hit, centre); !why.empty()) return why;
  slider->SetValue(value);
  return "";
}

// Sorts the controls for the action into holdable and refused ones. `at` is written only when
// exactly one is holdable and keeps its old value on every error.
std::string HoldPoint(Runtime& rt, const std::string& action, Vec2& at) {
  std::vector<const GameObject*> holdable;
  std::vector<std::string> refused;
  bool known = false;
  ForEachObject(rt, [&](GameObject& o) {
    const HoldButton* control = o.GetComponent<HoldButton>();
    if (!control || action != ActionName(control->Action())) return;
    // Set before the refusal check, so that an action no control offers can be told apart from one
    // whose controls are all refused.
    known = true;
    if (std::string why = HoldRefusal(o, *control); why.empty())
      holdable.push_back(&o);
    else
      refused.push_back(why);
  });
  if (holdable.size() == 1) {
    at = CanvasCenter(*holdable.front());
    return "";
  }
  if (holdable.size() > 1) {
    std::vector<std::string> paths;
    for (const GameObject* o : holdable) paths.push_back(Quoted(o->Path()));
    return std::to_string(holdable.size()) + " controls for " + Quoted(action) + " could be held now (" +
           Listed(paths) + ")";
  }
  if (!known)
    return "no on-screen control is for " + Quoted(action) + " (Ahead, Astern, Left, Right, Brake, Jump, Sprint)";
  return "no control for " + Quoted(action) + " could be held now: " + Listed(refused);
}

// Inactive objects are reported too, with "active" false. Position and scale are relative to the
// parent; only "world_position" is in world space.
std::string ReportState(Runtime& rt, const std::string& name) {
  std::string error;
  GameObject* obj = Resolve(rt, name, error);
  if (!obj) return error;
  Json state{{"path", obj->Path()},
             {"active", obj->ActiveInHierarchy()},
             {"position", ToJson(obj->GetTransform().LocalPosition())},
             {"scale", ToJson(obj->GetTransform().LocalScale())},
             {"world_position", ToJson(obj->GetTransform().Position())},
             {"forward", ToJson(obj->GetTransform().Forward())}};
  if (auto* text = obj->GetComponent<Text>()) state["text"] = text->GetText();
  if (auto* image = obj->GetComponent<Image>()) {
    state["fill"] = image->FillAmount();
    if (const auto& sprite = image->GetSprite(); sprite && sprite->GetTexture())
      state["sprite"] = sprite->GetTexture()->Name();
  }
  // The blocks below share keys, and the later one wins: on an object with a slider and a button,
  // "interactable" is the button's, and a hold button replaces "action".
  if (auto* slider = obj->GetComponent<Slider>()) {
    state["value"] = slider->Value();
    state["interactable"] = slider->Interactable();
  }
  if (auto* button = obj->GetComponent<Button>()) {
    state["interactable"] = button->Interactable();
    state["action"] = button->Operation();
  }
  if (auto* control = obj->GetComponent<HoldButton>()) {
    state["action"] = ActionName(control->Action());
    state["held"] = control->IsHeld();
  }
  // Runs last, when the common keys are already in the state handed to each behaviour.
  for (auto& b : obj->Behaviours())
    if (auto* inspectable = dynamic_cast<const Inspectable*>(b.get())) inspectable->Describe(state);
  rt.GetEvents().Emit("state", std::move(state));
  return "";
}

}  // namespace engine::ui_probe
