// The economy's changes killed at every step: after each write of a change and
// after its flush, a child process dies as in a crash, and the next start must
// find either all of the change or none of it.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/preferences.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "support/game_harness.h"

using game::GameManager;
using testing_support::GameHarness;
using testing_support::TempDir;

namespace {

using Store = std::map<std::string, int>;

const char* const kKeys[] = {"FreeCash", "_UpdatedVehicle", "Boat2_isLocked", "Level2_isLocked", "Level1_best"};

Store Read(const std::filesystem::path& dir) {
  engine::Runtime rt;
  auto prefs = engine::Preferences::Open(dir / "prefs.sqlite3", rt.GetLog(), nullptr);
  Store out;
  for (const char* key : kKeys)
    if (prefs->HasKey(key)) out[key] = prefs->GetInt(key, 0);
  return out;
}

struct Change {
  const char* name;
  Store before;  // seeded into the store
  std::function<void(GameManager&)> act;
  Store after;  // what the whole change leaves
};

// Runs `change` in a child that dies at its `killAt`-th write or flush (none:
// it dies after the change); returns how many writes and flushes it saw.
int RunKilled(const std::filesystem::path& dir, const Change& change, int killAt) {
  pid_t child = fork();
  if (child == 0) {
    GameHarness h({}, dir);
    h.Frames(1);
    int seen = 0;
    h.Rt().GetEvents().Subscribe([&](const engine::Json& e) {
      if (e["type"] != "pref_set" && e["type"] != "pref_flush") return;
      if (++seen == killAt) std::raise(SIGKILL);
    });
    change.act(*GameManager::Instance);
    // Reports how many steps there were through the exit status.
    if (killAt == 0) _exit(seen);
    std::raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void SeedStore(const std::filesystem::path& dir, const Store& values) {
  engine::Runtime rt;
  auto prefs = engine::Preferences::Open(dir / "prefs.sqlite3", rt.GetLog(), nullptr);
  prefs->SetInt("Privacy", 1);
  for (const auto& [k, v] : values) prefs->SetInt(k, v);
  prefs->Flush();
}

TEST(EconomyKill, EveryStepOfABuyARewardAndACompletionLeavesAllOfItOrNone) {
  const game::PrefWrites best = {{"Level1_best", 41}};
  const Change changes[] = {
      {"buying boat 2 with exactly its price", {{"FreeCash", 3000}},
       [](GameManager& gm) { EXPECT_EQ(gm.BuyVehicle(1), game::Purchase::Bought); },
       {{"FreeCash", 0}, {"_UpdatedVehicle", 1}, {"Boat2_isLocked", 0}}},
      {"a level's reward with a record beside it", {{"FreeCash", 100}},
       [&](GameManager& gm) { gm.UpdateCurrencyStatus(200, best); },
       {{"FreeCash", 300}, {"Level1_best", 41}}},
      {"completing level 1 with a record beside it", {},
       [&](GameManager& gm) { gm.CompleteLevel(*gm.LevelsDataList[0], best); },
       {{"Level2_isLocked", 0}, {"Level1_best", 41}}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    int steps = 0;
    {
      TempDir dir;
      SeedStore(dir.Path(), change.before);
      steps = RunKilled(dir.Path(), change, 0);
      EXPECT_EQ(Read(dir.Path()), change.after) << "the whole change, once flushed";
    }
    ASSERT_GT(steps, 1);
    int none = 0, all = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
      SCOPED_TRACE("killed at step " + std::to_string(killAt) + " of " + std::to_string(steps));
      TempDir dir;
      SeedStore(dir.Path(), change.before);
      RunKilled(dir.Path(), change, killAt);
      const Store found = Read(dir.Path());
      if (found == change.before) ++none;
      else if (found == change.after) ++all;
      else ADD_FAILURE() << "half a change: " << testing::PrintToString(found);
    }
    EXPECT_EQ(none + all, steps) << "no state holds half of it";
    EXPECT_EQ(all, 1) << "only the flush makes it durable";
  }
}

}  // namespace
