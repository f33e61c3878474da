#pragma once
// Assists that change what a step's axes say before any controller reads them,
// for players who cannot hold keys down for long: a latch (press once to start,
// once more to stop) in place of holding sprint, the brake or the throttle, and
// a throttle that drives ahead by itself so the player only steers. With every
// assist off the axes pass through untouched.
//
// Input applies them at the start of each fixed step, before the step filter
// (a replay's recorder or player), so a recording holds the axes as the
// controllers got them and plays back the same whatever is set then.
#include "engine/input/step_axes.h"

namespace engine {

struct StepAssists {
  bool toggleSprint = false;
  bool toggleBrake = false;
  bool toggleThrottle = false;
  // Full ahead unless the player asks for astern or brakes.
  bool autoThrottle = false;
  bool AnyOn() const { return toggleSprint || toggleBrake || toggleThrottle || autoThrottle; }
  bool operator==(const StepAssists&) const = default;
};

// Holds the latches between steps. A latch turns on at a press (the step the
// held value first appears) and off at the next press.
class AssistedAxes {
 public:
  void Set(const StepAssists& assists);
  const StepAssists& Assists() const { return assists_; }
  // Lets every latch go, as a level begins.
  void Release();
  void Apply(StepAxes& axes);
  // What the latches hold now, for the on-screen controls to show: a latched
  // control stays lit after its press.
  bool SprintLatched() const { return sprint_; }
  bool BrakeLatched() const { return brake_; }
  int ThrottleLatched() const { return throttle_; }

 private:
  StepAssists assists_;
  StepAxes before_;
  bool sprint_ = false, brake_ = false;
  // -1 astern, 0 none, 1 ahead.
  int throttle_ = 0;
};

}  // namespace engine
