/*
 * Fades a group's direct children in and out according to which input is in use. Update decides
 * shown_ from this frame's presses and device movement, steps value_ towards 1 or 0, and has Apply
 * write it to the children outside Keep.
 */
#include "game/level_ui/touch_controls_fade.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_opacity.h"

namespace game {

namespace {

// The root itself counts as within; a press that hits nothing passes null and gives false.
bool Within(const engine::GameObject* obj, const engine::GameObject& root) {
  for (; obj; obj = obj->Parent())
    if (obj == &root) return true;
  return false;
}

// The keyboard, a pad or whoever stands in for them (the autopilot) moves the player.
bool DeviceMoves(const engine::Input& input) {
  const engine::DriveAxes& d = input.Device();
  const engine::PadDrive pad = input.PadAxes();
  return d.throttle != 0 || d.steer != 0 || d.brake || d.move.x != 0 || d.move.y != 0 || d.sprint || d.jump ||
         pad.throttle != 0 || pad.steer != 0 || pad.brake || pad.move.x != 0 || pad.move.y != 0 || pad.sprint ||
         pad.jump;
}

}  // namespace

void TouchControlsFade::Apply() {
  for (engine::GameObject* child : Owner().Children()) {
    bool kept = false;
    for (const ObjRef& k : Keep) kept = kept || k.Get() == child;
    if (kept) continue;
    engine::UiOpacity* o = child->GetComponent<engine::UiOpacity>();
    if (!o) o = &child->AddComponent<engine::UiOpacity>();
    o->Set(value_);
  }
}

void TouchControlsFade::Awake() {
  value_ = shown_ ? 1 : 0;
  Apply();
}

void TouchControlsFade::OnEnable() {
  // Jumps straight to the end value, so a fade cut short by disabling is not resumed.
  value_ = shown_ ? 1 : 0;
  Apply();
}

void TouchControlsFade::Update() {
  engine::Runtime& rt = engine::Runtime::Current();
  const engine::Input* input = rt.FindService<engine::Input>();
  if (!input) return;
  for (const engine::Pointer& p : input->Pointers())
    if (p.pressed && Within(engine::HitTest(p.position).object, Owner())) shown_ = true;
  // While throttle, steer or move holds a value in Controls(), device movement does not hide the
  // group.
  if (shown_ && input->Controls().throttle == std::nullopt && input->Controls().steer == std::nullopt &&
      input->Controls().move == std::nullopt && DeviceMoves(*input))
    shown_ = false;
  const float goal = shown_ ? 1.0f : 0.0f;
  const float step = float(rt.GetClock().UnscaledDeltaTime() / kFadeSeconds);
  const float now = value_;
  // The last step lands exactly on the goal: a 0.05 s frame moves 0.2, so a full fade takes five.
  value_ = std::abs(goal - now) <= step ? goal : now + (goal > now ? step : -step);
  if (value_ != now) Apply();
}

}  // namespace game
