#pragma once
// The two clocks. Real time is whatever the front end reports (the system clock
// in the window, a virtual clock in the headless driver); game time advances by
// real time × time scale. Times are doubles in seconds so long runs keep exact
// frame arithmetic.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr double kFixedStep = 0.02;
  // Waits and delayed calls treat times this close as equal, so that 3 frames of
  // 1/60 s satisfy a 0.05 s wait despite rounding.
  static constexpr double kEpsilon = 1e-7;

  double Time() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  double DeltaTime() const { return gameDelta_; }
  double UnscaledDeltaTime() const { return realDelta_; }
  double FixedTime() const { return fixedTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::int64_t FrameCount() const { return frame_; }

  // Everything the frames to come depend on. A replay starts from the state its
  // run started from, so that delayed calls and fixed steps fall as they fell.
  struct State {
    double gameTime = 0, realTime = 0, fixedTime = 0, accumulator = 0;
    float timeScale = 1.0f;
    bool operator==(const State&) const = default;
  };
  State GetState() const { return {gameTime_, realTime_, fixedTime_, accumulator_, timeScale_}; }
  void SetState(const State& s) {
    gameTime_ = s.gameTime;
    realTime_ = s.realTime;
    fixedTime_ = s.fixedTime;
    accumulator_ = s.accumulator;
    timeScale_ = s.timeScale;
  }

  // Called once per frame by the runtime; the first frame adds no time.
  void BeginFrame(double realDelta);
  // Whole fixed steps due this frame; the remainder carries to the next frame.
  int TakeFixedSteps(int maxSteps);
  void AdvanceFixed() { fixedTime_ += kFixedStep; }

 private:
  double gameTime_ = 0, realTime_ = 0, gameDelta_ = 0, realDelta_ = 0;
  double fixedTime_ = 0, accumulator_ = 0;
  float timeScale_ = 1.0f;
  std::int64_t frame_ = 0;
};

}  // namespace engine
