// The game flushes the store at a handful of moments (cash change, purchase,
// unlock, settings closed); each must stay well under a frame's budget, so the
// goal is a median Flush of a few changed keys under 10 ms on a real disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A store the size the game keeps: lock keys for 15 levels and 3 boats, cash,
// selection and the volume settings.
struct GameSizedStore {
  GameSizedStore() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("rb_prefs_bench_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
    prefs = Preferences::Open(dir / "prefs.db", log, nullptr);
    for (int i = 1; i <= 15; ++i) prefs->SetInt("Level" + std::to_string(i) + "_isLocked", i > 1);
    for (int i = 1; i <= 3; ++i) prefs->SetInt("Boat" + std::to_string(i) + "_isLocked", i > 1);
    prefs->SetInt("Currency", 0);
    prefs->SetInt("SelectedVehicle", 0);
    prefs->SetFloat("MusicVolume", 0.0f);
    prefs->SetFloat("SFXVolume", 0.0f);
    prefs->Flush();
  }
  ~GameSizedStore() {
    prefs.reset();
    fs::remove_all(dir);
  }

  fs::path dir;
  engine::EventBus bus;
  engine::Log log{bus};
  std::unique_ptr<Preferences> prefs;
};

void BM_FlushFiveChangedKeys(benchmark::State& state) {
  GameSizedStore store;
  int round = 0;
  for (auto _ : state) {
    ++round;
    store.prefs->SetInt("Currency", round * 100);
    store.prefs->SetInt("SelectedVehicle", round % 3);
    store.prefs->SetInt("Level" + std::to_string(round % 15 + 1) + "_isLocked", round & 1);
    store.prefs->SetFloat("MusicVolume", -0.25f * float(round % 80));
    store.prefs->SetFloat("SFXVolume", -0.5f * float(round % 40));
    store.prefs->Flush();
  }
}
BENCHMARK(BM_FlushFiveChangedKeys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_FlushNothingPending(benchmark::State& state) {
  GameSizedStore store;
  for (auto _ : state) store.prefs->Flush();
}
BENCHMARK(BM_FlushNothingPending)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntPresent(benchmark::State& state) {
  GameSizedStore store;
  const std::string key = "Level7_isLocked";
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs->GetInt(key, 1));
}
BENCHMARK(BM_GetIntPresent)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetIntAbsent(benchmark::State& state) {
  GameSizedStore store;
  const std::string key = "Level16_isLocked";
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs->GetInt(key, 1));
}
BENCHMARK(BM_GetIntAbsent)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
