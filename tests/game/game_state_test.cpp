/*
 * Checks the saved game state from the shipped catalogue up to a restart after a kill. A test that
 * needs an earlier run writes integers into prefs.sqlite3 in a temporary directory, then starts a
 * harness on that directory, so the values pass through a real store. GameManager::Instance is
 * read only after at least one frame has run. What reaches the store is judged by the harness's
 * event list, either from an index noted just before the call or by event type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/preferences.h"
#include "game/core/data_provider.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "support/game_harness.h"

using game::GameManager;
using testing_support::GameHarness;
using testing_support::TempDir;

namespace {

// Writes keys into a store the way an earlier run would have left them.
void Seed(const std::filesystem::path& dir, const std::vector<std::pair<std::string, int>>& ints) {
  // Declared before the store, so it is destroyed after it: the store is handed this runtime's
  // log.
  engine::Runtime rt;
  auto prefs = engine::Preferences::Open(dir / "prefs.sqlite3", rt.GetLog(), nullptr);
  for (auto& [k, v] : ints) prefs->SetInt(k, v);
  prefs->Flush();
}

// Ids come in list order, so a comparison with {1, 3} checks the order as well as the set.
std::vector<int> Unlocked(const game::LevelList& list) {
  std::vector<int> ids;
  for (auto& l : list)
    if (!l->IsLocked) ids.push_back(l->Id);
  return ids;
}

TEST(Catalogue, ShipsFifteenLevelsAndThreeBoatsAsFreshRecords) {
  auto a = game::DataProvider::GetLevelsDataList();
  auto b = game::DataProvider::GetLevelsDataList();
  ASSERT_EQ(a.size(), 15u);
  // Changes one list only; the other must still show level 2 locked, which proves the records are
  // not shared. The lock check in the loop therefore reads b, not a.
  a[1]->IsLocked = false;
  EXPECT_TRUE(b[1]->IsLocked);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->Id, int(i) + 1);
    EXPECT_EQ(a[i]->Name, "Level" + std::to_string(i + 1));
    EXPECT_EQ(b[i]->IsLocked, i != 0);
    char head[32];
    // For i = 0 this gives "Level 01\n " (ten characters), and rfind from position 0 accepts it
    // only as a prefix. The substr(9) calls further down cut the part up to the line break, which
    // differs by level number, and compare the rest.
    std::snprintf(head, sizeof head, "Level %02zu\n ", i + 1);
    EXPECT_EQ(a[i]->Description.rfind(head, 0), 0u) << a[i]->Description;
  }
  // Shared mission texts stay per-record.
  EXPECT_EQ(a[7]->Description.substr(9), a[9]->Description.substr(9));
  EXPECT_EQ(a[1]->Description.substr(9), a[11]->Description.substr(9));
  EXPECT_EQ(a[8]->NoOfPassengersToPick, 3);
  EXPECT_EQ(a[12]->MaxReward, 1000);
  EXPECT_EQ(a[12]->TimeSeconds, 200);

  auto boats = game::DataProvider::GetVehiclesDataList();
  ASSERT_EQ(boats.size(), 3u);
  EXPECT_FALSE(boats[0]->IsLocked);
  EXPECT_EQ(boats[0]->Price, 0);
  EXPECT_EQ(boats[1]->Price, 3000);
  EXPECT_EQ(boats[2]->Price, 5000);
  EXPECT_EQ(boats[2]->Handling, 0.8f);
  EXPECT_EQ(boats[0]->Acceleration, 0.5f);
}

TEST(Catalogue, CarItemPathsJoinWithSingleSeparators) {
  game::CarItem car(1, "Speedster", "red", false, 10, 1, 1, 1, 1);
  EXPECT_EQ(car.getGridImagePath(), "GridItems/Speedster/red");
  EXPECT_EQ(car.getInGameImageName(), "Speedster/red");
  // With nothing set the separator still appears, so the joined name is "/" and not an empty
  // string.
  game::CarItem empty;
  EXPECT_EQ(empty.id, 0);
  EXPECT_EQ(empty.getInGameImageName(), "/");
}

TEST(GameState, EmptyStoreGivesTheShippedStartingState) {
  GameHarness h;
  h.Frames(1);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->Currency, 0);
  EXPECT_EQ(gm->UpdatedVehicleIndex, 0);
  EXPECT_EQ(Unlocked(gm->LevelsDataList), std::vector<int>{1});
  EXPECT_FALSE(gm->VehiclesDataList[0]->IsLocked);
  EXPECT_TRUE(gm->VehiclesDataList[1]->IsLocked);
  EXPECT_TRUE(gm->IsGameFirstLoop);
  EXPECT_EQ(gm->SelectedLevel, nullptr);
  EXPECT_EQ(engine::GetPlatform().SleepTimeout(), engine::Platform::kNeverSleep);
}

TEST(GameState, SavedValuesOverlayTheCatalogue) {
  TempDir dir;
  // A stored 1 never locks what ships unlocked; 0 unlocks level 3 even with 2 locked.
  Seed(dir.Path(), {{"FreeCash", 3500}, {"_UpdatedVehicle", 2}, {"Boat1_isLocked", 1},
                    {"Level3_isLocked", 0}, {"Boat3_isLocked", 0}, {"Level5_isLocked", 7}});
  GameHarness h({}, dir.Path());
  h.Frames(1);
  GameManager* gm = GameManager::Instance;
  EXPECT_EQ(gm->Currency, 3500);
  EXPECT_EQ(gm->UpdatedVehicleIndex, 2);
  // Level 5 holds 7 and stays locked: of the stored values here, only 0 unlocks. Keys count from 1
  // and lists from 0, so Boat3 is entry 2; Boat2 has no key and keeps its shipped lock.
  EXPECT_EQ(Unlocked(gm->LevelsDataList), (std::vector<int>{1, 3}));
  EXPECT_FALSE(gm->VehiclesDataList[0]->IsLocked);
  EXPECT_TRUE(gm->VehiclesDataList[1]->IsLocked);
  EXPECT_FALSE(gm->VehiclesDataList[2]->IsLocked);
}

TEST(GameState, CurrencyChangesAreStoredFlushedAndRaiseTheFlag) {
  struct Case {
    int start, change, expected;
  };
  // The balance is not held at zero (100 - 300 gives -200), and a change of 0 is still stored and
  // flushed. Each case gets its own directory and harness, so no balance carries over.
  for (Case c : {Case{3500, -3000, 500}, Case{0, 0, 0}, Case{100, -300, -200}, Case{0, 100, 100}}) {
    TempDir dir;
    Seed(dir.Path(), {{"FreeCash", c.start}});
    GameHarness h({}, dir.Path());
    h.Frames(1);
    GameManager* gm = GameManager::Instance;
    // Cleared first, so the check below can pass only if the call itself raises it.
    gm->IsVideoRewardEarned = false;
    std::size_t before = h.Events().size();
    gm->UpdateCurrencyStatus(c.change);
    EXPECT_EQ(gm->Currency, c.expected);
    EXPECT_TRUE(gm->IsVideoRewardEarned);
    std::vector<std::string> types;
    for (std::size_t i = before; i < h.Events().size(); ++i) types.push_back(h.Events()[i]["type"]);
    // The whole list is compared: one write, then one flush, and no other event from the call.
    EXPECT_EQ(types, (std::vector<std::string>{"pref_set", "pref_flush"}));
    EXPECT_EQ(h.Events()[before]["key"], "FreeCash");
    EXPECT_EQ(h.Events()[before]["value"], c.expected);
  }
}

TEST(GameState, UnlockEverythingWritesAllEighteenKeysWithoutFlushing) {
  GameHarness h;
  h.Frames(1);
  GameManager* gm = GameManager::Instance;
  std::size_t before = h.Events().size();
  gm->UnlockEverything();
  int sets = 0, flushes = 0;
  for (std::size_t i = before; i < h.Events().size(); ++i) {
    auto& e = h.Events()[i];
    if (e["type"] == "pref_set") {
      ++sets;
      EXPECT_EQ(e["value"], 0);
    }
    if (e["type"] == "pref_flush") ++flushes;
  }
  // 15 levels and 3 boats; the level and the boat that ship unlocked are written too.
  EXPECT_EQ(sets, 18);
  EXPECT_EQ(flushes, 0);
  for (auto& l : gm->LevelsDataList) EXPECT_FALSE(l->IsLocked);
  for (auto& b : gm->VehiclesDataList) EXPECT_FALSE(b->IsLocked);
}

TEST(GameState, UpdateVehicleIndexStoresAndFlushes) {
  GameHarness h;
  h.Frames(1);
  GameManager::Instance->UpdateVehicleIndex(2);
  auto flushes = h.EventsOf("pref_flush");
  ASSERT_FALSE(flushes.empty());
  EXPECT_EQ(GameManager::Instance->UpdatedVehicleIndex, 2);
  // The fallback of -1 is no index used here, so a missing key cannot pass for a stored one.
  EXPECT_EQ(game::Prefs().GetInt("_UpdatedVehicle", -1), 2);
}

TEST(GameState, DebugLogsObeyTheSwitch) {
  GameHarness h;
  h.Frames(1);
  GameManager* gm = GameManager::Instance;
  // Sent while the switch is still at its default; it must be absent from the log even after the
  // switch goes on.
  gm->LogDebug("quiet");
  gm->ShowDebugLogs = true;
  gm->LogDebug("QuitNo Clicked");
  gm->LogErrorDebug("bad");
  auto logs = h.EventsOf("log");
  auto has = [&](const std::string& text, const char* level) {
    return std::any_of(logs.begin(), logs.end(),
                       [&](auto& e) { return e["text"] == text && e["level"] == level; });
  };
  EXPECT_FALSE(has("GameManager >> quiet", "info"));
  EXPECT_TRUE(has("GameManager >> QuitNo Clicked", "info"));
  EXPECT_TRUE(has("GameManager >> bad", "error"));
}

TEST(GameState, ALaterCopyRemovesItselfAndLeavesTheStateAlone) {
  GameHarness h;
  h.Frames(1);
  GameManager* gm = GameManager::Instance;
  gm->Currency = 1234;
  gm->IsNextLevelCicked = true;
  // The copy starts in the active scene, while the first manager is found among the persistent
  // scene's roots at the end.
  h.Rt().GetScenes().Active()->CreateObject("GameManager").AddComponent<GameManager>();
  h.Frames(2);
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(gm->Currency, 1234);
  EXPECT_TRUE(gm->IsNextLevelCicked);
  auto logs = h.LogTexts();
  // Both managers wake, but the copy is gone before its Start, hence two against one. Its end also
  // sets the static quitting flag, although the first manager lives on.
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Awake Called"), 2);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Start Called"), 1);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "OnApplicationQuit Called"), 1);  // the copy's end
  EXPECT_TRUE(GameManager::ApplicationIsQuitting);
  int managers = 0;
  for (auto* root : h.Rt().GetScenes().Persistent().Roots())
    if (root->GetComponent<GameManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

// A run that changes the cash and then dies as in a crash: the next start finds
// the new balance. A setting written without a flush need not survive.
TEST(GameState, BalanceSurvivesAKillRightAfterTheChange) {
  TempDir dir;
  // Forked before this test builds a harness, so parent and child each open their own store; an
  // SQLite connection must not be carried across a fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GameHarness h({}, dir.Path());
    h.Frames(1);
    game::Prefs().SetFloat("_bgMusicVolume", -12.0f);  // no flush
    GameManager::Instance->UpdateCurrencyStatus(750);
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child: the balance
    // can survive only if UpdateCurrencyStatus had already written it out.
    std::raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that ended by a normal exit stops the test here, before the balance is read.
  ASSERT_TRUE(WIFSIGNALED(status));
  GameHarness h({}, dir.Path());
  h.Frames(1);
  EXPECT_EQ(GameManager::Instance->Currency, 750);
}

}  // namespace
