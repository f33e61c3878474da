// A busy menu runs a few dozen tweens at once; 1,000 scale tweens advanced one
// frame is the headroom check. The frame budget is 16 ms; the tweens should
// take a small fraction of a millisecond of it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"

namespace {

void AdvanceScaleTweensOneFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  engine::Runtime rt;
  engine::TweenSystem& tweens = engine::Tweens();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& obj = rt.GetScenes().Persistent().CreateObject("Button" + std::to_string(i));
    // Endless so that the set stays the same however long the run.
    tweens.ScaleTo(obj, {1.01f, 1.01f, 1.01f}, 0.3f + 0.001f * float(i), engine::Ease::OutBack)
        .SetLoops(-1);
  }
  rt.Frame(0);
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * count);
}

// The whole frame, so the cost includes what the runtime adds around the tweens.
BENCHMARK(AdvanceScaleTweensOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
