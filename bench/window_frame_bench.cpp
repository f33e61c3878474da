// links: rb_game rb_front_sdl rb_front_headless
// Frame time in the real window, drawing included, while the autopilot plays
// the busiest level (the burning ship of level 15: three fires with their
// smoke, rocks, passengers, a wake) at High quality in 1280 × 720, and what the
// picture cache holds. Needs a display: run it under Xvfb, e.g.
//   Xvfb :50 -screen 0 1280x720x24 & DISPLAY=:50 build/bench/window_frame_bench
// Each frame advances the game by 1/60 s, whatever it really took, so every run
// draws the same frames; every frame is drawn. Prints the distribution of frame
// times; on two cores: taskset -c 0,1 build/bench/window_frame_bench. The ghost
// pair plays beside a best run of the level kept in the data folder, its ghost
// shown and hidden: the difference is what drawing a ghost costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <sys/resource.h>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/front/sdl/picture_cache.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/prefs/preferences.h"
#include "engine/platform/platform.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_runner.h"
#include "game/core/pref_keys.h"
#include "game/core/data_provider.h"
#include "game/scenes/game_runtime.h"

namespace {

constexpr int kBusiestLevel = 15;
constexpr int kFrames = 2400;

// User and system time of every thread, the rasteriser's too.
double ProcessCpuSeconds() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

long ResidentKiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The game in a real window at High quality, the autopilot at the controls.
struct PlayedWindow {
  engine::Runtime rt;
  std::unique_ptr<engine::SdlWindow> window;
  game::Autopilot pilot;

  explicit PlayedWindow(const std::filesystem::path& dir) {
    game::RunSetup setup;
    setup.dataDir = dir;
    setup.game.assetsDir = RB_ASSETS_DIR;
    game::StartGame(rt, setup);
    window = std::make_unique<engine::SdlWindow>(rt);
  }
  // Skips the benchmark when no window opens.
  bool Open(benchmark::State& state, bool softwareRenderer = false) {
    engine::WindowSettings settings;
    settings.vsync = false;
    settings.audio = false;
    settings.softwareRenderer = softwareRenderer;
    if (!window->Open(settings)) {
      state.SkipWithError(("no window: " + window->Error() + " (run under Xvfb)").c_str());
      return false;
    }
    rt.FindService<engine::Platform>()->SetQualityLevel(2);
    // As the window plays: pictures render on their own thread, frames go on.
    window->Pictures().SetWaitForRenders(false);
    pilot.SetEnabled(true);
    window->SetBeforeFrame([this] { pilot.Step(rt); });
    window->Step(0);
    window->Present();
    return true;
  }
};

// The autopilot's run of the level, headless, kept in the folder as its best.
void KeepBestRun(const std::filesystem::path& dir) {
  engine::Runtime rt;
  game::RunSetup setup;
  setup.dataDir = dir;
  setup.game.assetsDir = RB_ASSETS_DIR;
  game::StartGame(rt, setup);
  engine::HeadlessDriver driver(rt, 60);
  game::Autopilot pilot;
  pilot.SetEnabled(true);
  driver.SetBeforeFrame([&] { pilot.Step(rt); });
  driver.RunFrames(1);
  game::PlayLevel(rt, kBusiestLevel, 1, [&] { return driver.RunFrames(1); });
  rt.Shutdown();
}

enum class Ghost { None, Shown, Hidden };

void WindowFrames(benchmark::State& state, bool softwareRenderer, Ghost ghost = Ghost::None) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rb-window-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  if (ghost != Ghost::None) KeepBestRun(dir);
  for (auto _ : state) {
    PlayedWindow played(dir);
    if (ghost == Ghost::Hidden) played.rt.FindService<engine::Preferences>()->SetInt(game::PrefKeys::GHOST, 0);
    if (!played.Open(state, softwareRenderer)) break;
    engine::Runtime& rt = played.rt;
    engine::SdlWindow& window = *played.window;
    if (!game::StartLevel(rt, kBusiestLevel, 1).empty()) {
      state.SkipWithError("the level does not start");
      break;
    }
    const long residentBefore = ResidentKiB();
    const double cpuBefore = ProcessCpuSeconds();
    std::vector<double> ms;
    ms.reserve(kFrames);
    // As the window's loop: where the CPU rasterises, a frame is presented at
    // the start of the next, the rasteriser working in between.
    bool due = false;
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      if (due) window.Present();
      window.Step(1.0 / 60);
      due = window.PresentLater();
      if (!due) window.Present();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (due) window.Present();
    const double cpuPerFrame = (ProcessCpuSeconds() - cpuBefore) / kFrames;
    const long residentGrowth = ResidentKiB() - residentBefore;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())))]; };
    std::printf("\n%s renderer, level %d, %d frames at 1280x720, High quality%s\n",
                softwareRenderer ? "SDL software" : "default", kBusiestLevel, kFrames,
                ghost == Ghost::Shown ? ", beside the ghost of its best run"
                                      : ghost == Ghost::Hidden ? ", its best run kept, the ghost switched off" : "");
    std::printf("frame ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n", at(0.5), at(0.9), at(0.99),
                at(0.999), sorted.back());
    // Every frame here is drawn; a played level in the window draws up to 60 a second.
    std::printf("CPU per frame %.2f ms: %.1f %% of a core at 60 frames a second\n", cpuPerFrame * 1e3,
                cpuPerFrame * 60 * 100);
    const double edges[] = {1, 2, 3, 4, 5, 6, 8.3, 12, 16.7, 1e9};
    double low = 0;
    for (double high : edges) {
      const auto n = std::count_if(ms.begin(), ms.end(), [&](double v) { return v >= low && v < high; });
      if (high < 1e9) std::printf("  %5.1f-%5.1f ms %6ld\n", low, high, long(n));
      else std::printf("  %5.1f+      ms %6ld\n", low, long(n));
      low = high;
    }
    const engine::PictureCache& cache = window.Pictures();
    std::printf("picture cache: peak %.1f MB of pixels, %zu textures now (%.1f MB), %zu renders;"
                " resident memory grew %.1f MB over the run\n",
                double(cache.PeakBytes()) / (1 << 20), cache.Count(), double(cache.Bytes()) / (1 << 20),
                cache.Renders(), double(residentGrowth) / 1024);
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = sorted.back();
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1e3;
    state.counters["cache_peak_MB"] = double(cache.PeakBytes()) / (1 << 20);
    rt.Shutdown();
  }
  std::filesystem::remove_all(dir);
}

// The picture cache over the opening of every level (the flight, the first
// steps on foot, the boat where it comes early): the most it holds at once.
void PictureCacheOverAllLevels(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rb-window-cache-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  for (auto _ : state) {
    PlayedWindow played(dir);
    if (!played.Open(state)) break;
    engine::Runtime& rt = played.rt;
    engine::SdlWindow& window = *played.window;
    const long residentBefore = ResidentKiB();
    for (int level = 1; level <= game::kLevelCount; ++level) {
      if (!game::StartLevel(rt, level, 1 + level % game::kBoatCount).empty()) continue;
      for (int i = 0; i < 900; ++i) {
        window.Step(1.0 / 60);
        window.Present();
      }
    }
    const engine::PictureCache& cache = window.Pictures();
    std::printf("\npicture cache over the openings of all fifteen levels: peak %.1f MB of pixels, %zu renders;"
                " resident memory grew %.1f MB\n",
                double(cache.PeakBytes()) / (1 << 20), cache.Renders(),
                double(ResidentKiB() - residentBefore) / 1024);
    state.counters["cache_peak_MB"] = double(cache.PeakBytes()) / (1 << 20);
    rt.Shutdown();
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(PictureCacheOverAllLevels)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, default_renderer, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, software_renderer, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, ghost_hidden, false, Ghost::Hidden)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFrames, ghost_shown, false, Ghost::Shown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
