/*
 * Turns the holding pointer's offset from the pad's centre into a value that Contribute adds to
 * the walk or drive axes. The knob is drawn from shown_, a separate value that equals the pull
 * while held and otherwise eases toward what the device asks, so the easing never reaches the
 * axes.
 */
#include "engine/input/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

float TouchJoystick::Radius() const {
  const UiRect* rect = Owner().GetComponent<UiRect>();
  return rect ? std::max(rect->CanvasSize().x * 0.5f, 1.0f) : 1.0f;
}

void TouchJoystick::Follow(Vec2 p) {
  Vec2 v = (p - CanvasCenter(Owner())) * (1.0f / Radius());
  // Only the length is cut: a pull of (3, 4) radii becomes (0.6, 0.8), keeping its direction.
  if (float len = v.Length(); len > 1) v = v * (1.0f / len);
  value_ = v;
}

void TouchJoystick::PlaceKnob(Vec2 offset) {
  GameObject* knob = Owner().Find(kKnob);
  if (!knob) return;
  // The knob's offset is in the pad's own units, which its scale turns into canvas units.
  const Vec2 scale = CanvasScale(Owner());
  const float r = Radius();
  const Vec3 at{scale.x != 0 ? offset.x * r / scale.x : 0, scale.y != 0 ? offset.y * r / scale.y : 0, 0};
  if (!(knob->GetTransform().LocalPosition() == at)) knob->GetTransform().SetLocalPosition(at);
}

void TouchJoystick::Contribute(const Input& input, ControlAxes& axes) {
  Vec2 goal{};
  if (IsHeld()) {
    goal = value_;
    if (axes_ == JoystickAxes::Walk) {
      axes.move = axes.move.value_or(Vec2{}) + value_;
    } else {
      AddAxis(axes.steer, value_.x);
      AddAxis(axes.throttle, value_.y);
    }
  } else {
    value_ = {};
    const DriveAxes& d = input.Device();
    goal = axes_ == JoystickAxes::Walk ? d.move : Vec2{d.steer, d.throttle};
    if (float len = goal.Length(); len > 1) goal = goal * (1.0f / len);
  }
  if (IsHeld()) {
    shown_ = goal;
  } else {
    // Springs back (or over to what a key asks) rather than jumping there.
    const float keep = std::pow(0.5f, RealDelta() / kSpringHalfLife);
    // keep is 0.5 after 0.03 s and 0.25 after 0.06 s, so the spring takes the same time at any
    // frame rate.
    shown_ = goal + (shown_ - goal) * keep;
    // Halving alone would only creep toward the goal; landing on it lets PlaceKnob stop moving the
    // knob.
    if ((shown_ - goal).Length() < 0.01f) shown_ = goal;
  }
  PlaceKnob(shown_);
}

}  // namespace engine
