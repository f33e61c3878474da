// The autopilot playing the shipped levels headless: how many seconds of game
// run per second of wall time over all fifteen, and what one frame of the
// busiest level costs. The fixed step stays 0.02 s of game time at any frame
// rate; the frame rate only sets how many steps a frame carries and how often
// the autopilot looks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_runner.h"
#include "game/level/level_manager.h"
#include "game/scenes/game_runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

// A started game on a fresh data folder, with the autopilot before every frame.
class Game {
 public:
  explicit Game(double fps) {
    dir_ = std::filesystem::temp_directory_path() / ("rb-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    game::RunSetup setup;
    setup.dataDir = dir_;
    setup.game.assetsDir = RB_ASSETS_DIR;
    rt_ = std::make_unique<engine::Runtime>();
    game::StartGame(*rt_, setup);
    driver_ = std::make_unique<engine::HeadlessDriver>(*rt_, fps);
    driver_->SetBeforeFrame([this] { pilot_.Step(*rt_); });
    driver_->RunFrames(1);
  }
  ~Game() {
    driver_.reset();
    rt_.reset();
    std::filesystem::remove_all(dir_);
  }

  game::LevelResult Play(int level, int boat, const game::FrameRunner& frame) {
    return game::PlayLevel(*rt_, level, boat, frame);
  }
  game::LevelResult Play(int level, int boat) {
    return Play(level, boat, [this] { return driver_->RunFrames(1); });
  }
  engine::HeadlessDriver& Driver() { return *driver_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
  game::Autopilot pilot_;
};

// One iteration plays every level in order with boat 1 (the slowest, so the
// longest run); the rate is game seconds per wall second.
void BM_AutoplayAllLevels(benchmark::State& state) {
  const double fps = double(state.range(0));
  double gameSeconds = 0;
  int completed = 0, played = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(fps);
    state.ResumeTiming();
    for (int level = 1; level <= game::kLevelCount; ++level) {
      const game::LevelResult r = game->Play(level, 1);
      gameSeconds += r.gameSeconds;
      completed += r.Completed() ? 1 : 0;
      ++played;
    }
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["completed"] = benchmark::Counter(double(completed) / double(played) * 15);
}
BENCHMARK(BM_AutoplayAllLevels)->Arg(10)->Arg(20)->Arg(50)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Every frame of one level timed on its own; the median is the figure, the
// 99th percentile shows the frames on which the autopilot searches.
void BM_FrameOfALevel(benchmark::State& state) {
  const int level = int(state.range(0));
  const double fps = double(state.range(1));
  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    Game game(fps);
    micros.clear();
    game::LevelResult r = game.Play(level, 1, [&] {
      const auto t0 = Clock::now();
      const bool running = game.Driver().RunFrames(1);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      return running;
    });
    benchmark::DoNotOptimize(r);
    state.ResumeTiming();
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_frame_us"] = micros[micros.size() / 2];
  state.counters["p99_frame_us"] = micros[micros.size() * 99 / 100];
  state.counters["frames"] = double(micros.size());
}
BENCHMARK(BM_FrameOfALevel)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 15, 1), {20}})
    ->Args({15, 60})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
