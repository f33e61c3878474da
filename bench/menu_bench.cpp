// One frame of the main menu, headless, with every panel and pop-up of the scene
// built: on the main menu at rest, and on the level list with the pre-selected
// button shaking. The budget is 20 µs of CPU per frame at the 99th percentile;
// each run reports p50, p99 and the slowest of the frames it timed as counters
// (µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/core/scene_names.h"
#include "game/menu/main_view.h"
#include "game/scenes/game_runtime.h"

namespace {

double ThreadCpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

void MenuFrame(benchmark::State& state, bool onLevels) {
  const auto dir = std::filesystem::temp_directory_path() / ("rb-menu-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  game::RunSetup setup;
  setup.dataDir = dir;
  setup.game.assetsDir = RB_ASSETS_DIR;
  auto rt = std::make_unique<engine::Runtime>();
  game::StartGame(*rt, setup);
  auto frame = [&rt] {
    rt->Frame(1.0 / 60);
    engine::GetInput().BeginFrame();
  };
  while (rt->GetScenes().Active()->Name() != std::string(game::SceneNames::MAIN_MENU)) frame();
  for (int i = 0; i < 60; ++i) frame();
  auto* view = rt->Find("Canvas")->GetComponent<game::MainView>();
  view->OnAcceptClick();
  if (onLevels) {
    view->OnMainMenuPlayButtonClicked();
    for (int i = 0; i < 60; ++i) frame();
    view->OnBoatSelectionPlayClicked();
  }
  for (int i = 0; i < 60; ++i) frame();

  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    const double start = ThreadCpuMicros();
    frame();
    micros.push_back(ThreadCpuMicros() - start);
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&micros](double q) { return micros[std::min(micros.size() - 1, std::size_t(q * double(micros.size())))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  rt.reset();
  std::filesystem::remove_all(dir);
}

void BM_MenuFrameMainMenu(benchmark::State& state) { MenuFrame(state, false); }
void BM_MenuFrameLevelList(benchmark::State& state) { MenuFrame(state, true); }

BENCHMARK(BM_MenuFrameMainMenu)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_MenuFrameLevelList)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
