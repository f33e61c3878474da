#pragma once
// Frames of a runtime as a front end runs them, each `dt` seconds of real time
// on the virtual clock, never a sleep.
#include <functional>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"

namespace testing_support {

inline void RunFramesOf(engine::Runtime& rt, int frames, double dt) {
  for (int i = 0; i < frames; ++i) rt.Frame(dt);
}

// Frames of 1/fps seconds.
inline void RunFrames(engine::Runtime& rt, int frames, double fps = 60) { RunFramesOf(rt, frames, 1.0 / fps); }

// The whole frames nearest to `seconds`.
inline void RunSeconds(engine::Runtime& rt, double seconds, double fps = 60) {
  RunFrames(rt, int(seconds * fps + 0.5), fps);
}

// Frames of one physics step each.
inline void RunSteps(engine::Runtime& rt, int steps) { RunFramesOf(rt, steps, engine::Clock::kFixedStep); }

// Frames until `done` holds, at most `maxFrames` of them; whether it holds.
inline bool RunUntil(engine::Runtime& rt, const std::function<bool()>& done, int maxFrames, double fps = 60) {
  for (int i = 0; i < maxFrames && !done(); ++i) rt.Frame(1.0 / fps);
  return done();
}

}  // namespace testing_support
