#pragma once
// An on-screen joystick (see on_screen_control.h): a round pad whose knob, the
// child named "Knob", follows the pointer that holds it, up to the pad's rim,
// and springs back to the centre when let go. The knob's offset over the rim's
// radius is the value: the rescuer's walk, or the boat's steer (sideways) and
// throttle (up). While no pointer holds it, the knob shows what the device
// asks of the same axes, so the keyboard's direction shows on it too.
#include "engine/core/weak_ref.h"
#include "engine/input/on_screen_control.h"

namespace engine {

class GameObject;

enum class JoystickAxes { Walk, Drive };

class TouchJoystick : public OnScreenControl {
 public:
  static constexpr const char* kKnob = "Knob";
  // How fast the knob goes back: half its way every this many seconds.
  static constexpr float kSpringHalfLife = 0.03f;

  explicit TouchJoystick(JoystickAxes axes) : axes_(axes) {}

  // −1..1 each way, length at most 1.
  Vec2 Value() const { return value_; }

  void Contribute(const Input& input, ControlAxes& axes) override;

 protected:
  void OnPointerDown(Vec2 p) override { Follow(p); }
  void OnPointerDrag(Vec2 p) override { Follow(p); }

 private:
  void Follow(Vec2 p);
  float Radius() const;
  void PlaceKnob(Vec2 offset);

  JoystickAxes axes_;
  Vec2 value_{};
  Vec2 shown_{};
};

}  // namespace engine
