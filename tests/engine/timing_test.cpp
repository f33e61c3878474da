// links: rb_engine_core
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/core/runtime.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Routine;
using engine::Runtime;
using engine::Scene;
using testing_support::RunFrames;

namespace {

// A runtime with one loaded scene whose builder stores the host behaviour. The builder captures
// this, so a Fixture has to stay where it was constructed.
struct Fixture {
  Runtime rt;
  engine::Behaviour* host = nullptr;
  Fixture() {
    rt.GetScenes().SetBuildList({{"S", [this](Scene& s) { host = &s.CreateObject("Host").AddComponent<engine::Behaviour>(); }}});
    rt.GetScenes().LoadImmediate("S");
    rt.Frame(0);  // the first frame adds no time; start the clocks at frame 1
  }
  double Game() { return rt.GetClock().Time(); }
};

// Counts the fixed steps the frame loop runs.
struct StepCounter : engine::System {
  int* n;
  explicit StepCounter(int* c) : n(c) {}
  void FixedStep(double) override { ++*n; }
};

TEST(Clock, GameTimeFollowsScaleAndFixedStepsStopAtZero) {
  Fixture f;
  int steps = 0;
  f.rt.AddService(std::make_unique<StepCounter>(&steps));
  RunFrames(f.rt, 60);  // 1 s at 60 fps
  // 50 steps in one second means a fixed step of 0.02 s. At half scale, 60 frames add 0.5 s of
  // game time and so 25 more steps, 75 in all.
  EXPECT_EQ(steps, 50);
  f.rt.SetTimeScale(0);
  RunFrames(f.rt, 60);
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(f.rt.GetClock().Time(), 1.0, 1e-9);
  EXPECT_NEAR(f.rt.GetClock().RealTime(), 2.0, 1e-9);
  f.rt.SetTimeScale(0.5f);
  RunFrames(f.rt, 60);
  EXPECT_EQ(steps, 75);
}

TEST(Clock, LongStallIsClampedNotSpiralled) {
  Fixture f;
  int steps = 0;
  f.rt.AddService(std::make_unique<StepCounter>(&steps));
  f.rt.Frame(10.0);
  // Ten seconds would be 500 steps of 0.02 s, but the frame stops at 16. The rest is dropped, not
  // owed: the next 0.02 s frame adds a single step.
  EXPECT_EQ(steps, 16);
  f.rt.Frame(0.02);
  EXPECT_EQ(steps, 17);
}

TEST(DelayedCalls, RunOnGameTimeStandStillWhilePausedAndReplaceByName) {
  Fixture f;
  std::vector<std::string> ran;
  // Due at game time 2.0, which the 600 paused frames do not bring nearer. Rounding to hundredths
  // hides the error of summing 1/60, so the entry reads "A@200".
  f.host->Invoke("A", 2.0, [&] { ran.push_back("A@" + std::to_string(std::lround(f.Game() * 100))); });
  f.host->Invoke("B", 1.0, [&] { ran.push_back("B"); });
  f.host->Invoke("B", 3.0, [&] { ran.push_back("B2"); });  // replaces the first B
  RunFrames(f.rt, 60);
  f.rt.SetTimeScale(0);
  RunFrames(f.rt, 600);
  EXPECT_TRUE(ran.empty());
  f.rt.SetTimeScale(1);
  RunFrames(f.rt, 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"A@200"}));
  RunFrames(f.rt, 60);
  EXPECT_EQ(ran.back(), "B2");
}

TEST(DelayedCalls, CancelByNameAndEndWithTheirBehaviour) {
  Fixture f;
  int hits = 0;
  f.host->Invoke("X", 0.5, [&] { ++hits; });
  EXPECT_TRUE(f.host->IsInvoking("X"));
  f.host->CancelInvoke("X");
  EXPECT_FALSE(f.host->IsInvoking("X"));
  f.host->Invoke("Y", 0.5, [&] { ++hits; });
  // The call is due at 0.5 s and the frames below run for 1 s, so it would fire if it outlived its
  // owner.
  f.rt.Destroy(f.host->Owner());
  RunFrames(f.rt, 60);
  EXPECT_EQ(hits, 0);
}

TEST(DelayedCalls, ACallMayCancelAnotherOrRescheduleItself) {
  Fixture f;
  std::vector<std::string> ran;
  // Both calls fall due in the same frame, so the cancel has to reach a call that is already due.
  // Reusing the name from inside the running call sets a new one for about 0.2 s.
  f.host->Invoke("First", 0.1, [&] {
    ran.push_back("First");
    f.host->CancelInvoke("Second");
    f.host->Invoke("First", 0.1, [&] { ran.push_back("Again"); });
  });
  f.host->Invoke("Second", 0.1, [&] { ran.push_back("Second"); });
  RunFrames(f.rt, 30);
  EXPECT_EQ(ran, (std::vector<std::string>{"First", "Again"}));
}

// Records the start and then the end of each of three waits, so a finished run leaves four
// entries. The vector and runtime are held by reference and must outlive every resume.
Routine<> Ticker(std::vector<double>& at, Runtime& rt, double wait, bool real) {
  at.push_back(rt.GetClock().Time());
  for (int i = 0; i < 3; ++i) {
    if (real)
      co_await engine::WaitForSecondsRealtime(wait);
    else
      co_await engine::WaitForSeconds(wait);
    at.push_back(real ? rt.GetClock().RealTime() : rt.GetClock().Time());
  }
}

TEST(Routines, GameWaitEndsOnFirstFrameAtOrPastItsTimeAndStartsSynchronously) {
  Fixture f;
  std::vector<double> at;
  (void)f.host->StartRoutine("T", Ticker(at, f.rt, 0.05, false));
  ASSERT_EQ(at.size(), 1u);  // ran up to its first wait at once
  RunFrames(f.rt, 12);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[1] - at[0], 3 / 60.0, 1e-9);  // 0.05 s is exactly 3 frames at 60 fps
  EXPECT_NEAR(at[3] - at[0], 9 / 60.0, 1e-9);
}

TEST(Routines, RealTimeWaitsRunWhilePausedGameWaitsDoNot) {
  Fixture f;
  std::vector<double> game, real;
  (void)f.host->StartRoutine("G", Ticker(game, f.rt, 1.0, false));
  (void)f.host->StartRoutine("R", Ticker(real, f.rt, 1.0, true));
  f.rt.SetTimeScale(0);
  // 200 frames are about 3.3 s of real time, enough for three waits of 1 s.
  RunFrames(f.rt, 200);
  EXPECT_EQ(game.size(), 1u);
  EXPECT_EQ(real.size(), 4u);
}

// Suspends for one frame before giving its value, so the awaiting routine has to be resumed across
// frames.
Routine<int> Produce(int v) {
  co_await engine::NextFrame();
  co_return v * 2;
}

Routine<> Consumer(std::vector<int>& out) {
  int a = co_await Produce(3);
  out.push_back(a);
  int b = co_await Produce(a);
  out.push_back(b);
  bool flag = false;
  // The predicate flips on each call: the first returns true and a second would return false, so
  // one poll is enough to end the wait.
  co_await engine::WaitUntil([&] { return flag = !flag; });
  out.push_back(-1);
}

TEST(Routines, NestedRoutinesProduceValuesAndPredicatesWait) {
  Fixture f;
  std::vector<int> out;
  auto h = f.host->StartRoutine("C", Consumer(out));
  EXPECT_FALSE(h.Done());
  RunFrames(f.rt, 1);
  // The first frame finishes Produce(3) and enters Produce(6), which needs another frame to give
  // 12.
  EXPECT_EQ(out, (std::vector<int>{6}));
  RunFrames(f.rt, 2);
  EXPECT_EQ(out, (std::vector<int>{6, 12, -1}));
  EXPECT_TRUE(h.Done());
}

Routine<> SelfStopper(engine::Behaviour& host, int& steps) {
  for (;;) {
    ++steps;
    // The routine stops itself while its body is still running. It goes on to the co_await below,
    // so its frame has to stay valid until then, and it must not be resumed afterwards.
    if (steps == 2) host.StopRoutine("S");
    co_await engine::NextFrame();
  }
}

TEST(Routines, StopByNameDeactivationAndSelfStop) {
  Fixture f;
  std::vector<double> at;
  (void)f.host->StartRoutine("T", Ticker(at, f.rt, 0.1, false));
  EXPECT_TRUE(f.host->IsRoutineRunning("T"));
  f.host->StopRoutine("T");
  EXPECT_FALSE(f.host->IsRoutineRunning("T"));
  (void)f.host->StartRoutine("T", Ticker(at, f.rt, 0.1, false));
  // Switching the object off ends its routines; switching it on again does not bring them back.
  f.host->Owner().SetActive(false);
  f.host->Owner().SetActive(true);
  RunFrames(f.rt, 60);
  EXPECT_EQ(at.size(), 2u);  // two starts, no ticks

  int steps = 0;
  (void)f.host->StartRoutine("S", SelfStopper(*f.host, steps));
  RunFrames(f.rt, 10);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(f.rt.GetRoutines().Count(), 0u);
}

TEST(Routines, InactiveObjectCannotStartRoutines) {
  Fixture f;
  std::vector<double> at;
  f.host->Owner().SetActive(false);
  // Calling Ticker only creates the coroutine. The refused start never runs its body, so not even
  // the first entry is written.
  auto h = f.host->StartRoutine("T", Ticker(at, f.rt, 0.1, false));
  EXPECT_TRUE(h.Done());
  EXPECT_TRUE(at.empty());
}

TEST(MainThread, PostedWorkRunsAtTheStartOfTheNextFrame) {
  Fixture f;
  int value = 0;
  std::thread t([&] { f.rt.GetMainThread().Post([&] { value = 7; }); });
  // Joining first proves that Post has returned while the value is still 0: the work is queued,
  // not run on the posting thread.
  t.join();
  EXPECT_EQ(value, 0);
  RunFrames(f.rt, 1);
  EXPECT_EQ(value, 7);
}

}  // namespace
