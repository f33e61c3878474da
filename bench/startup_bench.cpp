// Headless start-up: from nothing to the start-up scene's first frame, and on to
// the first frame of the main menu (3 s of virtual time later), on a fresh data
// folder each time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "game/core/scene_names.h"
#include "game/scenes/game_runtime.h"

namespace {

void Start(benchmark::State& state, bool toMenu) {
  const auto dir = std::filesystem::temp_directory_path() / ("rb-startup-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    game::RunSetup setup;
    setup.dataDir = dir;
    setup.game.assetsDir = RB_ASSETS_DIR;
    auto rt = std::make_unique<engine::Runtime>();
    game::StartGame(*rt, setup);
    engine::HeadlessDriver driver(*rt, 60);
    driver.RunFrames(1);
    while (toMenu && rt->GetScenes().Active()->Name() != std::string(game::SceneNames::MAIN_MENU)) driver.RunFrames(1);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}

void BM_StartupToFirstFrame(benchmark::State& state) { Start(state, false); }
void BM_StartupToFirstMenuFrame(benchmark::State& state) { Start(state, true); }

BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
