// links: rb_engine_core
// The frame loop's fixed costs: a frame of idle behaviours, one delayed call and
// one routine step.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "engine/core/runtime.h"

namespace {

class Idle : public engine::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

void BuildIdle(engine::Scene& s, int count) {
  for (int i = 0; i < count; ++i) s.CreateObject("Idle" + std::to_string(i)).AddComponent<Idle>();
}

// A frame over that many objects with one behaviour each; the counters give
// the time per behaviour (which should not grow with the count) and the heap
// each object with its behaviour takes, names and lists included.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  engine::Runtime rt;
  const int count = int(state.range(0));
  rt.GetScenes().SetBuildList({{"Bench", [count](engine::Scene& s) { BuildIdle(s, count); }}});
  const std::size_t before = mallinfo2().uordblks;
  rt.GetScenes().LoadImmediate("Bench");
  rt.Frame(0);
  const std::size_t after = mallinfo2().uordblks;
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.SetLabel(std::to_string(rt.BehaviourCount()) + " behaviours");
  // Seconds per behaviour ("2.8n" reads 2.8 ns).
  state.counters["s_per_behaviour"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["heap_bytes_per_behaviour"] = double(after - before) / count;
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Schedule one call and run it: the cost a timed game step pays.
void BM_DelayedCall(benchmark::State& state) {
  engine::Runtime rt;
  engine::Behaviour* host = nullptr;
  rt.GetScenes().SetBuildList({{"Bench", [&](engine::Scene& s) { host = &s.CreateObject("Host").AddComponent<engine::Behaviour>(); }}});
  rt.GetScenes().LoadImmediate("Bench");
  rt.Frame(0);
  int ran = 0;
  for (auto _ : state) {
    host->Invoke("Tick", 0.0, [&] { ++ran; });
    rt.GetScheduler().RunDue();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_DelayedCall);

engine::Routine<> Forever(long& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame();
  }
}

// One resume of a routine waiting for the next frame.
void BM_RoutineStep(benchmark::State& state) {
  engine::Runtime rt;
  engine::Behaviour* host = nullptr;
  rt.GetScenes().SetBuildList({{"Bench", [&](engine::Scene& s) { host = &s.CreateObject("Host").AddComponent<engine::Behaviour>(); }}});
  rt.GetScenes().LoadImmediate("Bench");
  rt.Frame(0);
  long steps = 0;
  (void)host->StartRoutine("Forever", Forever(steps));
  auto& clock = rt.GetClock();
  for (auto _ : state) {
    clock.BeginFrame(1.0 / 60);
    rt.GetRoutines().ResumeDue();
  }
  benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_RoutineStep);

}  // namespace
