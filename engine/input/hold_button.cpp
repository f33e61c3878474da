/*
 * Turns one on-screen button into a share of the control axes and decides its colour. While a
 * pointer holds the button, Contribute adds its action to the axes that every active control fills
 * in turn. The colour is set on each call, held or not, from the hold, the device's axes and the
 * assists' latches.
 */
#include "engine/input/hold_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// A key is all or nothing, but the autopilot may ask for less.
constexpr float kAsks = 0.5f;

}  // namespace

bool HoldButton::DeviceAsks(const DriveAxes& d) const {
  switch (action_) {
    case HoldAction::Ahead: return d.throttle > kAsks;
    case HoldAction::Astern: return d.throttle < -kAsks;
    case HoldAction::Left: return d.steer < -kAsks;
    case HoldAction::Right: return d.steer > kAsks;
    case HoldAction::Brake: return d.brake;
    case HoldAction::Jump: return d.jump;
    case HoldAction::Sprint: return d.sprint;
  }
  return false;
}

// Only throttle, brake and sprint have latches, so Left, Right and Jump fall to the default.
bool HoldButton::Latched(const AssistedAxes& assisted) const {
  switch (action_) {
    case HoldAction::Ahead: return assisted.ThrottleLatched() > 0;
    case HoldAction::Astern: return assisted.ThrottleLatched() < 0;
    case HoldAction::Brake: return assisted.BrakeLatched();
    case HoldAction::Sprint: return assisted.SprintLatched();
    default: return false;
  }
}

void HoldButton::Contribute(const Input& input, ControlAxes& axes) {
  if (IsHeld()) {
    switch (action_) {
      // Ahead and Astern held together sum to 0, and that set 0 still overrides the device's
      // throttle.
      case HoldAction::Ahead: AddAxis(axes.throttle, 1); break;
      case HoldAction::Astern: AddAxis(axes.throttle, -1); break;
      case HoldAction::Left: AddAxis(axes.steer, -1); break;
      case HoldAction::Right: AddAxis(axes.steer, 1); break;
      case HoldAction::Brake: axes.brake = true; break;
      case HoldAction::Jump: axes.jump = true; break;
      case HoldAction::Sprint: axes.sprint = true; break;
    }
  }
  lit_on_ = IsHeld() || DeviceAsks(input.Device()) || Latched(input.Assisted());
  if (Image* image = Owner().GetComponent<Image>()) image->SetColor(lit_on_ ? lit_ : rest_);
}

}  // namespace engine
