#pragma once
// How the on-screen driving controls work on a phone: arrow buttons, a steering
// wheel, tilting the device, or a joystick. The setting belongs to the running
// game (the menu's settings choose it); none is set until somebody does, and
// until then the driving buttons show DrivingButtons::kDefaultMode, the
// arrow buttons.
#include <optional>
#include <string_view>

namespace engine {

enum class MobileControlMode { ArrowButtons, SteeringWheel, Tilt, Joystick };

std::string_view ToString(MobileControlMode mode);
// The modes in their menu order, 0 to 3; anything else is none.
std::optional<MobileControlMode> MobileControlModeFromIndex(int index);

// Stores the mode on the current runtime and reports it as a "control_mode"
// event {mode}.
void SetMobileControlMode(MobileControlMode mode);
std::optional<MobileControlMode> GetMobileControlMode();

}  // namespace engine
