#pragma once
// What the controllers act on during one fixed step: input.h takes it once at
// the start of each step.
#include "engine/core/math.h"

namespace engine {

struct StepAxes {
  float throttle = 0;
  float steer = 0;
  bool brake = false;
  Vec2 move{};
  bool sprint = false;
  bool jump = false;
  bool operator==(const StepAxes&) const = default;
};

}  // namespace engine
