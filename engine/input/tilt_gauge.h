#pragma once
// Steering by tilting the device: while active and the device is tilted, it
// gives the boat the tilt (Input::Tilt) as the steer; its child named "Mark"
// slides across the gauge to show it. A desktop tilts its "device" with the
// steering keys.
#include "engine/input/on_screen_control.h"

namespace engine {

class TiltGauge : public OnScreenControl {
 public:
  static constexpr const char* kMark = "Mark";

  void Contribute(const Input& input, ControlAxes& axes) override;
};

}  // namespace engine
