#pragma once
// An on-screen steering wheel (see on_screen_control.h): the pointer holding it
// turns it by going round its centre, as a hand turns a wheel, up to
// kMaxDegrees either way; let go, it turns back to straight ahead. Its turn
// over kMaxDegrees is the boat's steer (clockwise is right). The child named
// "Mark" rides on the rim to show the turn; while no pointer holds the wheel it
// shows what the device asks of the steer, so the keys turn it too.
#include "engine/input/on_screen_control.h"

namespace engine {

class SteeringWheel : public OnScreenControl {
 public:
  static constexpr const char* kMark = "Mark";
  static constexpr float kMaxDegrees = 180.0f;
  static constexpr float kReturnDegreesPerSecond = 720.0f;
  // Presses this close to the centre (a share of the radius) give no angle to go by.
  static constexpr float kDeadCentre = 0.15f;

  // Clockwise, −kMaxDegrees..kMaxDegrees.
  float Degrees() const { return degrees_; }

  void Contribute(const Input& input, ControlAxes& axes) override;

 protected:
  void OnPointerDown(Vec2 p) override;
  void OnPointerDrag(Vec2 p) override;

 private:
  float Radius() const;
  bool AngleOf(Vec2 p, float& radians) const;

  float degrees_ = 0;
  float shown_ = 0;
  bool haveAngle_ = false;
  float lastAngle_ = 0;
};

}  // namespace engine
