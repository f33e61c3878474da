// The menu through the built game, as a player meets it: first launch, purchase
// across a crash, settings across launches, free cash, and the road from the
// first launch to the second level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "support/game_binary.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;
using testing_support::GameRun;
using testing_support::RunGameBinary;
using testing_support::TempDir;

// Starts the built game as a process of its own, feeds it a script of presses, waits and `state`
// requests, and judges it by its exit status and the events it reported. Launches given the same
// TempDir share one store, which is how a test carries on from one launch to the next; Seed writes
// into that store between launches. Answers to `state` are picked by path and then by position, so
// a `state` line added to a script can shift the indices used in the checks after it.
const std::string kMain = "Canvas/MenuPannel/MainMenuPanel/";
const std::string kBoat = "Canvas/MenuPannel/BoatPanel/";
const std::string kLevels = "Canvas/MenuPannel/LevelsPanel/";
const std::string kSettings = "Canvas/SettingsPanel/Dialog/";

GameRun RunGame(const TempDir& dir, const std::string& script, const std::string& args = "") {
  return RunGameBinary(dir.Path(), "--fps 30 " + args, script);
}

// Values in the store before the game first starts, as an earlier run left them.
void Seed(const TempDir& dir, std::initializer_list<std::pair<const char*, int>> values) {
  // Needed before a first launch, when the directory does not exist yet; harmless when a test
  // seeds again between launches.
  std::filesystem::create_directories(dir.Path() / "data");
  engine::EventBus bus;
  engine::Log log(bus);
  auto prefs = engine::Preferences::Open(dir.Path() / "data" / "prefs.sqlite3", log, nullptr);
  // Only the listed keys are set. The road test relies on that: it seeds FreeCash after "Privacy"
  // was accepted, and the acceptance stays.
  for (const auto& [key, value] : values) prefs->SetInt(key, value);
  // The values have to be on disk before the game's own process opens the same file.
  prefs->Flush();
}

// The answers for one path in script order. When none came back, at(0) on the result throws and so
// fails the test.
std::vector<json> StatesOf(const GameRun& run, const std::string& path) {
  std::vector<json> out;
  for (const json& e : run.Of("state"))
    if (e["path"] == path) out.push_back(e);
  return out;
}

// The last value this run wrote under the key, or null when it wrote none; the test of the
// unaccepted notice depends on the null.
json Stored(const GameRun& run, const std::string& key) {
  json last;
  for (const json& e : run.Of("pref_set"))
    if (e["key"] == key) last = e["value"];
  return last;
}

TEST(MenuHeadless, BoatBoughtJustBeforeACrashIsOwnedAfterARestart) {
  TempDir dir;
  // 3000 is exactly the price of the second boat, as the balance of 0 after the restart shows. The
  // stored "Privacy" keeps the first-run notice away.
  Seed(dir, {{"FreeCash", 3000}, {"Privacy", 1}});
  const GameRun bought = RunGame(dir, "wait 4\npress OnMainMenuPlayButtonClicked\nwait 1\npress NextButtonClick\n"
                                          "press OnBuyButtonYesClicked\nkill\n");
  // 128 + 9 is the usual status of a process ended by signal 9, which cannot be caught, so no
  // saving on exit can help the purchase survive.
  EXPECT_EQ(bought.status, 128 + 9) << bought.errors;
  // The lock key, the remembered boat and the balance, in one flush: a kill
  // keeps all three or none (never the boat without its price paid).
  std::vector<std::string> order;
  // Sets and flushes go into one list because their order relative to each other is the point;
  // other events are passed over.
  for (const json& e : bought.events) {
    if (e["type"] == "pref_set") order.push_back(e["key"]);
    if (e["type"] == "pref_flush") order.push_back("flush");
  }
  const std::vector<std::string> expected = {"Boat2_isLocked", "_UpdatedVehicle", "FreeCash", "flush"};
  // Only the last four entries are compared, as start-up may write keys of its own. The size is
  // asserted first, since stepping back past the beginning of the vector would be undefined.
  ASSERT_GE(order.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(order.end() - long(expected.size()), order.end()), expected)
      << testing::PrintToString(order);

  const GameRun restarted = RunGame(dir, "wait 4\nstate GameManager\npress OnMainMenuPlayButtonClicked\n"
                                             "wait 1\nstate Canvas/BoatAndCamera/Boat2\nstate " + kBoat +
                                             "Deal/OwnedText\nquit\n");
  ASSERT_EQ(restarted.status, 0) << restarted.errors;
  const json gm = StatesOf(restarted, "GameManager").at(0)["gameManager"];
  EXPECT_EQ(gm["Currency"], 0);
  // This index counts from 0, so 1 is Boat2; UnlockedBoats and SelectedVehicle count from 1.
  EXPECT_EQ(gm["UpdatedVehicleIndex"], 1);
  EXPECT_EQ(gm["UnlockedBoats"], json::array({1, 2}));
  EXPECT_EQ(gm["SelectedVehicle"], 2);
  EXPECT_TRUE(StatesOf(restarted, "Canvas/BoatAndCamera/Boat2").at(0)["active"].get<bool>());
  EXPECT_TRUE(StatesOf(restarted, kBoat + "Deal/OwnedText").at(0)["active"].get<bool>());
}

TEST(MenuHeadless, SliderIsHeardAtOnceBackRevertsSaveStoresSixKeysTheNextLaunchApplies) {
  TempDir dir;
  Seed(dir, {{"Privacy", 1}});
  // Two visits to the settings in one launch: the first moves the slider and leaves with the back
  // key, the second finds the old value, changes everything and saves.
  const GameRun first = RunGame(dir, "wait 4\npress OnSettingsButtonClicked\nwait 0.5\n"
                                     "slider BgMusicVolume -20\nstate SoundManager\n"
                                     "key back\nstate SoundManager\nwait 0.5\n"
                                     "press OnSettingsButtonClicked\nwait 0.5\n"
                                     "state " + kSettings + "BgMusicVolume\n"
                                     "slider BgMusicVolume -20\n"
                                     "slider SoundVolume -10\n"
                                     "press OnTiltButtonClick\n"
                                     "press OnPreviousGraphicsButtonClick\n"
                                     "press OnSaveSettingsButtonClick\nquit\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  const auto sound = StatesOf(first, "SoundManager");
  ASSERT_EQ(sound.size(), 2u);
  EXPECT_EQ(sound[0]["sound"]["levels"]["musicVolume"], -20.0) << "heard at once";
  EXPECT_EQ(sound[1]["sound"]["levels"]["musicVolume"], 0.0) << "the back key puts the stored level back";
  EXPECT_EQ(StatesOf(first, kSettings + "BgMusicVolume").at(0)["value"], 0.0) << "nothing was stored";
  EXPECT_EQ(Stored(first, "_Quality"), 0);
  // Saving writes all three control keys, 1 for the chosen one and 0 for the others, so no earlier
  // choice remains set beside the new one.
  EXPECT_EQ(Stored(first, "_TiltControl"), 1);
  EXPECT_EQ(Stored(first, "_steeringControl"), 0);
  EXPECT_EQ(Stored(first, "_arrowControl"), 0);
  EXPECT_EQ(Stored(first, "_bgMusicVolume"), -20.0);
  EXPECT_EQ(Stored(first, "_soundVolume"), -10.0);

  // A new process has only the store to go by, so what it applies here must have been saved by the
  // first launch.
  const GameRun next = RunGame(dir, "wait 4\nstate SoundManager\nquit\n");
  ASSERT_EQ(next.status, 0) << next.errors;
  // Start-up may report a mode more than once, so the last report counts; back() needs the list to
  // be non-empty.
  ASSERT_FALSE(next.Of("control_mode").empty());
  EXPECT_EQ(next.Of("control_mode").back()["mode"], "Tilt");
  ASSERT_FALSE(next.Of("quality_level").empty());
  EXPECT_EQ(next.Of("quality_level").back()["value"], 0);
  EXPECT_EQ(StatesOf(next, "SoundManager").at(0)["sound"]["levels"]["musicVolume"], -20.0);
}

// The switches of one launch, whether the 100 is paid, and whether the "No Internet Available"
// toast appears.
struct FreeCashCase {
  const char* args;
  bool paid;
  bool toast;
};

TEST(MenuHeadless, FreeCashPaysOnlyWithNetworkAndAFilledVideo) {
  // The last case has a network but no video to show: nothing is paid, and no toast appears
  // either.
  const FreeCashCase cases[] = {{"", true, false}, {"--offline", false, true}, {"--ads empty", false, false}};
  for (const FreeCashCase& c : cases) {
    SCOPED_TRACE(c.args);
    // A fresh store for each case, or the 100 paid in the first would show up in the next two.
    TempDir dir;
    Seed(dir, {{"Privacy", 1}});
    // The long wait lets the rewarded video run its course before the three balances are read.
    const GameRun run = RunGame(dir,
                                "wait 4\npress OnFreeCashClicked\nwait 0.4\n"
                                "press OnWatchAdClicked\nwait 8\n"
                                "state " + kMain + "CashBadge/CashTextMainMenu\n"
                                "state " + kBoat + "CashBadge/CashTextBoatPanel\n"
                                "state " + kLevels + "CashBadge/CashTextLevelsPanel\nquit\n",
                                c.args);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto states = run.Of("state");
    ASSERT_EQ(states.size(), 3u);
    // The badges of all three panels must agree, although the script never opens the boat or level
    // panel.
    for (const json& s : states) EXPECT_EQ(s["text"], c.paid ? "100 xp" : "0 xp") << s["path"];
    const auto toasts = run.Of("toast");
    EXPECT_EQ(toasts.size(), c.toast ? 1u : 0u);
    if (c.toast) {
      EXPECT_EQ(toasts[0]["text"], "No Internet Available");
    }
    // With "--ads empty" the video is still asked for and simply pays nothing; only "--offline"
    // stops before the request.
    bool asked = false;
    for (const json& e : run.Of("ad")) asked = asked || e["action"] == "show_rewarded";
    EXPECT_EQ(asked, !c.toast) << "no network, no video asked for";
  }
}

TEST(MenuHeadless, RoadFromTheFirstLaunchToTheSecondLevel) {
  TempDir dir;
  // First launch: the notice; the back key runs the quit sequence under it.
  const GameRun first = RunGame(dir, "wait 4\nstate Canvas/PrivacyPanel\nkey back\nwait 0.5\n"
                                     "state Canvas/PressAgainMsg\nstate Canvas/PrivacyPanel\nkey back\nwait 1\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  EXPECT_FALSE(first.Of("quit_requested").empty());
  EXPECT_TRUE(StatesOf(first, "Canvas/PrivacyPanel").at(0)["active"].get<bool>());
  EXPECT_TRUE(StatesOf(first, "Canvas/PrivacyPanel").at(1)["active"].get<bool>());
  EXPECT_FLOAT_EQ(StatesOf(first, "Canvas/PressAgainMsg").at(0)["scale"][0].get<float>(), 1.01f);
  // Leaving without accepting stores nothing, which is why the second launch shows the notice
  // again.
  EXPECT_TRUE(Stored(first, "Privacy").is_null());

  const GameRun second = RunGame(dir, "wait 4\nstate Canvas/PrivacyPanel\n"
                                      "press OnAcceptClick\nquit\n");
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_TRUE(StatesOf(second, "Canvas/PrivacyPanel").at(0)["active"].get<bool>()) << "not accepted yet";
  EXPECT_EQ(Stored(second, "Privacy"), 1);

  // Enough cash for the second boat, which is bought and then not played.
  Seed(dir, {{"FreeCash", 3000}});
  const std::string level1 = kLevels + "LevelsList/Level1/";
  const std::string level2 = kLevels + "LevelsList/Level2/";
  // Boat 2 is bought, then PreviousClick returns to boat 1 for the first level. The way back
  // through Next opens the level panel directly, with no boat choice in between, so the second
  // level starts with the remembered boat 2.
  const GameRun road = RunGame(
      dir,
      "wait 4\nstate Canvas/PrivacyPanel\n"
      "press OnMainMenuPlayButtonClicked\nwait 1\n"
      "press NextButtonClick\npress OnBuyButtonYesClicked\nwait 2.5\n"
      "press PreviousClick\n"
      "press OnBoatSelectionPlayClicked\nwait 1\n"
      "state " + level1 + "LevelStatusText\nstate " + level1 + "Glow\nstate " + kLevels + "HandPng\n"
      "press OnLevelSelectionPlayClicked\nwait 1\n"
      "state GameManager\n"
      "autopilot on\nwait 90\nautopilot off\n"
      "state Canvas/MissionCompletePanel\n"
      "press OnNextLevelClick\nframes 1\n"
      "state Canvas/MenuPannel/LevelsPanel\nwait 1\n"
      "state Canvas/MenuPannel/LevelsPanel\nstate " + level2 + "LevelStatusText\nstate " + level1 +
          "LevelStatusText\nstate GameManager\n"
      // The interstitial shown on the way back covers the menu until it closes.
      "wait 3\n"
      "press OnLevelSelectionPlayClicked\nwait 1\n"
      "state GameManager\nautopilot on\nwait 90\nstate Canvas/MissionCompletePanel\nquit\n");
  ASSERT_EQ(road.status, 0) << road.errors;
  EXPECT_FALSE(StatesOf(road, "Canvas/PrivacyPanel").at(0)["active"].get<bool>()) << "accepted once, never again";
  EXPECT_EQ(StatesOf(road, level1 + "LevelStatusText").at(0)["text"], "New");
  EXPECT_TRUE(StatesOf(road, level1 + "Glow").at(0)["active"].get<bool>());
  EXPECT_TRUE(StatesOf(road, kLevels + "HandPng").at(0)["active"].get<bool>());
  const auto gm = StatesOf(road, "GameManager");
  // Taken after the first Play, back on the level panel, and after the second Play.
  ASSERT_EQ(gm.size(), 3u);
  EXPECT_EQ(gm[0]["gameManager"]["SelectedLevel"], 1);
  EXPECT_EQ(gm[0]["gameManager"]["SelectedVehicle"], 1);
  const auto complete = StatesOf(road, "Canvas/MissionCompletePanel");
  ASSERT_EQ(complete.size(), 2u);
  EXPECT_TRUE(complete[0]["active"].get<bool>()) << "level 1 completed";
  const auto panel = StatesOf(road, "Canvas/MenuPannel/LevelsPanel");
  // The first answer comes one frame after the Next press, the second a second later, when the
  // slide is over.
  ASSERT_EQ(panel.size(), 2u);
  EXPECT_EQ(panel[0]["position"][1], -3000) << "the level panel slides in only after 0.1 s";
  EXPECT_EQ(panel[1]["position"][1], 0);
  EXPECT_EQ(StatesOf(road, level2 + "LevelStatusText").at(0)["text"], "New");
  // Level 1's status was asked for twice: "New" before it was played, and this later answer after
  // it was completed.
  EXPECT_EQ(StatesOf(road, level1 + "LevelStatusText").back()["text"], "Completed");
  EXPECT_EQ(gm[1]["gameManager"]["SelectedLevel"], 2);
  EXPECT_EQ(gm[1]["gameManager"]["SelectedVehicle"], 2) << "the boat bought last, not the one played";
  EXPECT_EQ(gm[2]["gameManager"]["SelectedLevel"], 2);
  EXPECT_EQ(gm[2]["gameManager"]["SelectedVehicle"], 2);
  int plays = 0;
  // The comparison adds 1 for each report of the GamePlay scene, so 2 means one load for each
  // level played.
  for (const json& e : road.Of("scene")) plays += e["name"] == "GamePlay";
  EXPECT_EQ(plays, 2);
  EXPECT_TRUE(complete[1]["active"].get<bool>()) << "level 2 completed with the second boat";
}

}  // namespace
