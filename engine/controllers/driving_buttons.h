#pragma once
// The on-screen driving controls of the boat phase. The component starts
// disabled; the level enables it when the player takes the boat. While enabled
// and a mobile-control mode is set, the pointer's presses on its controls become
// the Input service's drive values, each fixed step, before the boat reads them
// (it runs at input priority):
//   ArrowButtons   ahead / astern / left / right / brake buttons
//   SteeringWheel  a wheel steered by the pointer's sideways offset, plus pedals
//   Tilt           steering from the device's tilt (SetTilt), plus pedals
//   Joystick       a pad: sideways offset steers, upward offset is throttle
// Only the axes a control governs are written, so a keyboard keeps the others.
// When a press ends, an axis it wrote goes back to rest, unless the front end
// has written it again meanwhile.
#include "engine/controllers/mobile_control_mode.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Input;

// A control's area in canvas units (1280 × 720, origin at the centre, y up).
struct ControlArea {
  Vec2 center{};
  Vec2 halfSize{};  // for round controls, x is the radius
  bool Contains(Vec2 p) const;
  bool ContainsRound(Vec2 p) const;
};

struct DrivingLayout {
  ControlArea ahead{{520, -150}, {70, 70}};
  ControlArea astern{{520, -290}, {70, 50}};
  ControlArea brake{{380, -290}, {60, 50}};
  ControlArea left{{-540, -260}, {70, 70}};
  ControlArea right{{-390, -260}, {70, 70}};
  ControlArea wheel{{-450, -190}, {140, 140}};
  ControlArea joystick{{-450, -190}, {120, 120}};
};

class DrivingButtons : public Behaviour {
 public:
  DrivingButtons();

  const DrivingLayout& Layout() const { return layout_; }
  void SetLayout(const DrivingLayout& layout) { layout_ = layout; }
  // −1 (tilted left) .. 1 (tilted right); read in Tilt mode only.
  void SetTilt(float tilt);
  float Tilt() const { return tilt_; }

  // Applies the presses of every enabled driving-buttons component to `input`,
  // once per fixed step whoever asks first; the boat asks before it reads.
  static void ApplyAll();

  void OnEnable() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  struct Drive {
    bool throttle = false, steer = false, brake = false;
    float throttleValue = 0, steerValue = 0;
    bool brakeValue = false;
  };
  void Apply(Input& input);
  Drive Read(MobileControlMode mode, Vec2 pointer, bool held);
  void Release(Input& input, const Drive& now);

  DrivingLayout layout_;
  float tilt_ = 0;
  double appliedAt_ = -1;
  // The control a press began on, kept while the pointer drags off it.
  int captured_ = -1;
  Drive written_;
};

}  // namespace engine
