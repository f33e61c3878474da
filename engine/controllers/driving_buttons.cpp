/*
 * Turns the held pointer, or the tilt, into throttle, steer and brake on the Input service. Apply
 * is reached through FixedUpdate or ApplyAll: Read finds the control in use, Release rests the
 * axes this component has let go, and SetDrive writes those it governs now. written_ keeps the
 * last values written, so that the next step or OnDisable can tell them from values someone else
 * has set.
 */
#include "engine/controllers/driving_buttons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"

namespace engine {
namespace {

enum Control { kNone = -1, kAhead, kAstern, kBrake, kLeft, kRight, kWheel, kJoystick };

// Shared by all components and built on first use. The references are weak, so entries can go
// empty; OnEnable and OnDisable sweep those out.
std::vector<WeakRef<DrivingButtons>>& EnabledButtons() {
  static std::vector<WeakRef<DrivingButtons>> list;
  return list;
}

Input* FindInput() { return Runtime::HasCurrent() ? Runtime::Current().FindService<Input>() : nullptr; }

}  // namespace

bool ControlArea::Contains(Vec2 p) const {
  return std::fabs(p.x - center.x) <= halfSize.x && std::fabs(p.y - center.y) <= halfSize.y;
}

bool ControlArea::ContainsRound(Vec2 p) const { return (p - center).Length() <= halfSize.x; }

DrivingButtons::DrivingButtons() {
  SetPriority(kInputPriority);
  SetEnabled(false);
}

void DrivingButtons::SetTilt(float tilt) { tilt_ = std::clamp(tilt, -1.0f, 1.0f); }

void DrivingButtons::OnEnable() {
  auto& list = EnabledButtons();
  std::erase_if(list, [](const WeakRef<DrivingButtons>& r) { return !r; });
  list.emplace_back(this);
}

void DrivingButtons::OnDisable() {
  captured_ = kNone;
  // An empty Drive counts all three axes as let go, so none stays stuck at a value written here
  // when the controls vanish mid-press.
  if (Input* input = FindInput()) Release(*input, Drive{});
  written_ = Drive{};
  std::erase_if(EnabledButtons(), [this](const WeakRef<DrivingButtons>& r) { return !r || r == this; });
}

void DrivingButtons::ApplyAll() {
  Input* input = FindInput();
  if (!input) return;
  // Copies, since a component may be switched off by whoever reads the input.
  auto list = EnabledButtons();
  for (auto& ref : list)
    if (DrivingButtons* b = ref.Get(); b && b->IsActiveAndEnabled()) b->Apply(*input);
}

void DrivingButtons::FixedUpdate() {
  if (Input* input = FindInput()) Apply(*input);
}

void DrivingButtons::Apply(Input& input) {
  const double now = Runtime::Current().GetClock().FixedTime();
  // The fixed time identifies the step, so a second call within the same step does nothing.
  if (appliedAt_ == now) return;
  appliedAt_ = now;

  const std::optional<MobileControlMode> mode = GetMobileControlMode();
  const Drive drive = mode ? Read(*mode, input.PointerPosition(), input.PointerHeld()) : Drive{};
  // Has to precede SetDrive, which fills the axes not governed now from the Input's current
  // values; by then the released ones are at rest.
  Release(input, drive);
  input.SetDrive(drive.throttle ? drive.throttleValue : input.Throttle(),
                 drive.steer ? drive.steerValue : input.Steer(),
                 drive.brake ? drive.brakeValue : input.Brake());
  written_ = drive;
}

// If a button wrote throttle 1 and the finger lifts, a throttle still at 1 goes to 0, but one that
// has since been set to 0.5 is left alone.
void DrivingButtons::Release(Input& input, const Drive& now) {
  float throttle = input.Throttle(), steer = input.Steer();
  bool brake = input.Brake();
  if (written_.throttle && !now.throttle && throttle == written_.throttleValue) throttle = 0;
  if (written_.steer && !now.steer && steer == written_.steerValue) steer = 0;
  if (written_.brake && !now.brake && brake == written_.brakeValue) brake = false;
  input.SetDrive(throttle, steer, brake);
}

DrivingButtons::Drive DrivingButtons::Read(MobileControlMode mode, Vec2 p, bool held) {
  Drive d;
  // Set ahead of the check for a held pointer, because tilt steers with no finger on the screen.
  if (mode == MobileControlMode::Tilt) {
    d.steer = true;
    d.steerValue = tilt_;
  }
  if (!held) {
    captured_ = kNone;
    return d;
  }

  const DrivingLayout& l = layout_;
  const bool round = mode == MobileControlMode::SteeringWheel || mode == MobileControlMode::Joystick;
  // Round controls keep the press that began on them; buttons follow the finger.
  if (!round || (captured_ != kWheel && captured_ != kJoystick)) {
    // Buttons are looked up afresh each step, so a finger can slide from one to another, or from a
    // pedal onto the wheel, which then keeps it. Where areas overlap, the first match in this
    // order wins.
    captured_ = kNone;
    if (mode == MobileControlMode::SteeringWheel && l.wheel.ContainsRound(p)) captured_ = kWheel;
    else if (mode == MobileControlMode::Joystick && l.joystick.ContainsRound(p)) captured_ = kJoystick;
    else if (mode != MobileControlMode::Joystick) {
      if (l.ahead.Contains(p)) captured_ = kAhead;
      else if (l.astern.Contains(p)) captured_ = kAstern;
      else if (l.brake.Contains(p)) captured_ = kBrake;
      else if (mode == MobileControlMode::ArrowButtons && l.left.Contains(p)) captured_ = kLeft;
      else if (mode == MobileControlMode::ArrowButtons && l.right.Contains(p)) captured_ = kRight;
    }
  }

  switch (captured_) {
    case kAhead: d.throttle = true; d.throttleValue = 1; break;
    case kAstern: d.throttle = true; d.throttleValue = -1; break;
    case kBrake: d.brake = true; d.brakeValue = true; break;
    case kLeft: d.steer = true; d.steerValue = -1; break;
    case kRight: d.steer = true; d.steerValue = 1; break;
    case kWheel: {
      const float r = std::max(l.wheel.halfSize.x, 1.0f);
      d.steer = true;
      // With the default wheel, centred at x -450 with radius 140, a pointer at -380 steers 70 /
      // 140 = 0.5. A captured pointer dragged past the rim stays at full steer.
      d.steerValue = std::clamp((p.x - l.wheel.center.x) / r, -1.0f, 1.0f);
      break;
    }
    case kJoystick: {
      const float r = std::max(l.joystick.halfSize.x, 1.0f);
      Vec2 v = (p - l.joystick.center) * (1.0f / r);
      // Shortening the whole vector keeps its direction, which clamping each axis would bend: an
      // offset of (180, 240) on a radius of 120 gives (1.5, 2), then (0.6, 0.8).
      if (float len = v.Length(); len > 1) v = v * (1.0f / len);
      d.steer = d.throttle = true;
      d.steerValue = v.x;
      d.throttleValue = v.y;
      break;
    }
    default: break;
  }
  return d;
}

}  // namespace engine
