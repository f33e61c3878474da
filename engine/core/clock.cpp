#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(double realDelta) {
  // The first frame runs at time 0, the moment the first scene came up, so a
  // wait started by a Start measures from the scene's start.
  realDelta_ = frame_ == 0 ? 0.0 : std::max(0.0, realDelta);
  ++frame_;
  realTime_ += realDelta_;
  gameDelta_ = realDelta_ * timeScale_;
  gameTime_ += gameDelta_;
  accumulator_ += gameDelta_;
}

int Clock::TakeFixedSteps(int maxSteps) {
  int steps = 0;
  while (accumulator_ + kEpsilon >= kFixedStep && steps < maxSteps) {
    accumulator_ -= kFixedStep;
    ++steps;
  }
  // After a long stall, drop what we could not simulate rather than spiral.
  if (steps == maxSteps && accumulator_ > kFixedStep) accumulator_ = 0;
  if (accumulator_ < 0) accumulator_ = 0;
  return steps;
}

}  // namespace engine
