#include "engine/input/step_assists.h"

namespace engine {

namespace {

// A throttle past this counts as the ahead or astern key held.
constexpr float kThrottlePressed = 0.5f;

int ThrottleDirection(float throttle) {
  return throttle >= kThrottlePressed ? 1 : throttle <= -kThrottlePressed ? -1 : 0;
}

// A press flips the latch: the held value's first step.
void Latch(bool& latch, bool now, bool before) {
  if (now && !before) latch = !latch;
}

}  // namespace

void AssistedAxes::Set(const StepAssists& assists) {
  assists_ = assists;
  Release();
}

void AssistedAxes::Release() {
  before_ = {};
  sprint_ = brake_ = false;
  throttle_ = 0;
}

void AssistedAxes::Apply(StepAxes& axes) {
  if (!assists_.AnyOn()) return;
  const StepAxes raw = axes;
  if (assists_.toggleSprint) {
    Latch(sprint_, raw.sprint, before_.sprint);
    axes.sprint = sprint_;
  }
  if (assists_.toggleBrake) {
    Latch(brake_, raw.brake, before_.brake);
    axes.brake = brake_;
  }
  if (assists_.toggleThrottle) {
    const int now = ThrottleDirection(raw.throttle);
    // The same way again lets go; the other way turns round.
    if (now != 0 && now != ThrottleDirection(before_.throttle)) throttle_ = throttle_ == now ? 0 : now;
    // Only the latch drives: the press that let it go drives nothing. A
    // trigger pulled less than a press passes as it is.
    if (throttle_ != 0 || now != 0) axes.throttle = float(throttle_);
  }
  if (assists_.autoThrottle && axes.throttle >= 0 && !axes.brake) axes.throttle = 1.0f;
  before_ = raw;
}

}  // namespace engine
