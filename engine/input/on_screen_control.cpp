#include "engine/input/on_screen_control.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/system.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/ui_hit_test.h"

namespace engine {

// The per-frame dispatch, kept as a runtime system so that it runs before the
// fixed steps of every frame in every front end.
struct OnScreenControls : System {
  std::vector<WeakRef<OnScreenControl>> controls;
  // Pointers held at the last dispatch, and whether a control took them.
  std::vector<int> seen;
  // The controls to ask this frame, kept for its storage: a copy of the weak
  // references each frame cost an atomic count per control.
  std::vector<OnScreenControl*> asking;

  static OnScreenControls& Of(Runtime& rt) {
    if (auto* s = rt.FindService<OnScreenControls>()) return *s;
    return rt.AddService(std::make_unique<OnScreenControls>());
  }

  void Register(OnScreenControl* c) {
    std::erase_if(controls, [](const WeakRef<OnScreenControl>& r) { return !r; });
    if (std::find(controls.begin(), controls.end(), c) == controls.end()) controls.emplace_back(c);
  }

  OnScreenControl* Holder(int pointer) {
    for (auto& ref : controls)
      if (OnScreenControl* c = ref.Get(); c && c->pointer_ == pointer) return c;
    return nullptr;
  }

  static OnScreenControl* ControlAt(Vec2 p) {
    for (GameObject* o = HitTest(p).object; o; o = o->Parent())
      for (auto& b : o->Behaviours())
        if (auto* c = dynamic_cast<OnScreenControl*>(b.get()); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
  }

  void EarlyUpdate() override {
    if (Input* input = Runtime::Current().FindService<Input>()) OnScreenControl::UpdateAll(*input);
  }
};

OnScreenControl* OnScreenControlAt(Vec2 canvasPoint) { return OnScreenControls::ControlAt(canvasPoint); }

void AddAxis(std::optional<float>& axis, float value) { axis = std::clamp(axis.value_or(0.0f) + value, -1.0f, 1.0f); }

float OnScreenControl::RealDelta() { return float(Runtime::Current().GetClock().UnscaledDeltaTime()); }

void OnScreenControl::Take(int pointer, Vec2 at) {
  pointer_ = pointer;
  at_ = at;
  OnPointerDown(at);
}

void OnScreenControl::Drop() {
  if (pointer_ < 0) return;
  pointer_ = -1;
  OnPointerUp();
}

void OnScreenControl::OnEnable() { OnScreenControls::Of(Runtime::Current()).Register(this); }

void OnScreenControl::OnDisable() { Drop(); }

OnScreenControl::~OnScreenControl() = default;

void OnScreenControl::UpdateAll(Input& input) {
  OnScreenControls& d = OnScreenControls::Of(Runtime::Current());
  std::vector<int> held;
  for (const Pointer& p : input.Pointers()) {
    if (!p.held) continue;
    held.push_back(p.id);
    OnScreenControl* holder = d.Holder(p.id);
    if (holder) {
      holder->at_ = p.position;
      holder->OnPointerDrag(p.position);
      continue;
    }
    // A pointer that went down over nothing does not pick up a control it is
    // dragged onto later, as with a finger.
    if (std::find(d.seen.begin(), d.seen.end(), p.id) != d.seen.end()) continue;
    if (OnScreenControl* c = OnScreenControls::ControlAt(p.position); c && !c->IsHeld()) c->Take(p.id, p.position);
  }
  for (auto& ref : d.controls)
    if (OnScreenControl* c = ref.Get(); c && c->IsHeld() &&
                                        std::find(held.begin(), held.end(), c->pointer_) == held.end())
      c->Drop();
  d.seen = std::move(held);

  ControlAxes axes;
  // A control destroyed by another's Contribute stays in memory to the end of
  // the frame, and IsActiveAndEnabled passes it over.
  d.asking.clear();
  for (auto& ref : d.controls)
    if (OnScreenControl* c = ref.Get()) d.asking.push_back(c);
  for (OnScreenControl* c : d.asking)
    if (c->IsActiveAndEnabled()) c->Contribute(input, axes);
  input.SetControls(axes);
}

}  // namespace engine
