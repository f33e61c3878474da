#pragma once
// The on-screen driving controls of the boat phase, one group of controls per
// mobile-control mode (see mobile_control_mode.h), each group made by the scene:
//   ArrowButtons   ahead / astern / left / right / brake hold buttons
//   SteeringWheel  a wheel turned round its centre, ahead / astern / brake
//   Tilt           steering from the device's tilt, ahead / astern / brake
//   Joystick       a pad: sideways steers, up is throttle; brake
// The component starts disabled; the level enables it when the player takes the
// boat. While enabled it shows the group of the mode in force (ArrowButtons,
// the settings' own default, until a mode is chosen) and hides the others;
// disabled, it hides them all. The controls themselves (on_screen_control.h) turn the
// pointers into the Input service's drive values before each frame's steps,
// and only the axes a held control governs, so a keyboard keeps the others.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"
#include "engine/input/mobile_control_mode.h"

namespace engine {

class GameObject;

class DrivingButtons : public Behaviour {
 public:
  static constexpr MobileControlMode kDefaultMode = MobileControlMode::ArrowButtons;

  DrivingButtons();

  void SetGroup(MobileControlMode mode, GameObject* group);
  GameObject* Group(MobileControlMode mode) const;
  // The mode whose group shows while enabled.
  static MobileControlMode ModeInForce();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show(std::optional<MobileControlMode> mode);

  std::array<WeakRef<GameObject>, 4> groups_;
};

}  // namespace engine
