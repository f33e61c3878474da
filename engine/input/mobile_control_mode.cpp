/*
 * Keeps the chosen driving control mode as a service on the current runtime. The first set creates
 * the service, while reading never does, so both an unset mode and the lack of a runtime read as
 * nullopt. Setting needs a current runtime and also emits an event carrying the mode's name.
 */
#include "engine/input/mobile_control_mode.h"

#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace engine {
namespace {

// Kept as a runtime service so that every run (and every test) starts unset.
struct ControlModeSetting {
  std::optional<MobileControlMode> mode;
};

ControlModeSetting* Find() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<ControlModeSetting>() : nullptr;
}

}  // namespace

std::string_view ToString(MobileControlMode mode) {
  switch (mode) {
    case MobileControlMode::ArrowButtons: return "ArrowButtons";
    case MobileControlMode::SteeringWheel: return "SteeringWheel";
    case MobileControlMode::Tilt: return "Tilt";
    case MobileControlMode::Joystick: return "Joystick";
  }
  return "ArrowButtons";
}

std::optional<MobileControlMode> MobileControlModeFromIndex(int index) {
  // The bound and the cast rest on the enum's order: 2 gives Tilt, 4 gives nullopt. A mode added
  // at the end needs the 3 raised.
  if (index < 0 || index > 3) return std::nullopt;
  return static_cast<MobileControlMode>(index);
}

void SetMobileControlMode(MobileControlMode mode) {
  Runtime& rt = Runtime::Current();
  ControlModeSetting* setting = Find();
  if (!setting) setting = &rt.AddService(std::make_unique<ControlModeSetting>());
  setting->mode = mode;
  rt.GetEvents().Emit("control_mode", {{"mode", std::string(ToString(mode))}});
}

std::optional<MobileControlMode> GetMobileControlMode() {
  ControlModeSetting* setting = Find();
  return setting ? setting->mode : std::nullopt;
}

}  // namespace engine
