#pragma once
// A scene that only moves gently (a sea drifting, a title breathing) asks the
// window to draw it at most FramesPerSecond() times a second while an active
// object carries an enabled cap: the slowest one found wins. The game, its
// input and its sound still run at the full rate, and a frame with the
// player's input in it is drawn at once, so a press never waits for the cap.
// A cap of 0 asks for nothing, which is how its behaviour lets a burst of
// quick motion (a panel sliding) through at the window's own rate.
#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"

namespace engine {

class Runtime;

class DrawRateCap : public Behaviour, public Inspectable {
 public:
  DrawRateCap() = default;
  explicit DrawRateCap(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}

  int FramesPerSecond() const { return framesPerSecond_; }
  // Anything below 0 is taken as 0 (no cap).
  void SetFramesPerSecond(int framesPerSecond) { framesPerSecond_ = framesPerSecond < 0 ? 0 : framesPerSecond; }

  void Describe(Json& state) const override { state["draw_rate_cap"] = framesPerSecond_; }

 private:
  int framesPerSecond_ = 0;
};

// The lowest cap above 0 of the active scene and the persistent objects, or 0.
int FindDrawRateCap(Runtime& runtime);

}  // namespace engine
