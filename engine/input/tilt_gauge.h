#pragma once
// Steering by tilting the device: while active it gives the boat the device's
// tilt (Input::Tilt) as the steer, and its child named "Mark" slides across
// the gauge to show it. A desktop tilts its "device" with the steering keys.
#include "engine/input/on_screen_control.h"

namespace engine {

class TiltGauge : public OnScreenControl {
 public:
  static constexpr const char* kMark = "Mark";

  void Contribute(const Input& input, ControlAxes& axes) override;
};

}  // namespace engine
