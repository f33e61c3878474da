// The headless driver as a player or CI meets it: the built binary, a scenario,
// JSON lines on standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/prefs/preferences.h"
#include "support/game_binary.h"
#include "support/temp_dir.h"

using nlohmann::json;
using testing_support::GameRun;
using testing_support::RunGameBinary;
using testing_support::TempDir;

namespace {

// A scenario run of the built game on the data folder DIR/data.
GameRun RunGame(const std::filesystem::path& dir, const std::string& script, const std::string& extra = "") {
  // The helper takes the options before the script, the reverse of this wrapper, which puts the
  // script first so that most calls can leave the options out.
  return RunGameBinary(dir, extra, script);
}

// Two runs share one folder. The first starts with nothing saved and must reach the menu on time;
// the second must pick up preferences written between them.
TEST(Headless, StartUpOnAnEmptyFolderThenTheSavedStateOnTheNextRun) {
  TempDir dir;
  GameRun first = RunGame(dir.Path(), "wait 3.5\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  auto logs = first.Logs();
  // Counting, rather than searching, also catches a start-up callback that runs twice.
  for (const char* line : {"Awake Called", "OnEnable Called", "Start Called"})
    EXPECT_EQ(std::count(logs.begin(), logs.end(), line), 1) << line;
  // Stays at -1 if the menu never loads, so the comparison with 3.0 below fails instead of reading
  // an unset value.
  double menuAt = -1;
  for (auto& e : first.events) {
    for (const char* field : {"frame", "real", "game", "type"}) EXPECT_TRUE(e.contains(field)) << e;
    if (e["type"] == "scene" && e["name"] == "MainMenu") menuAt = e["game"];
  }
  // Measured in game time, which steps by whole frames and so can be compared exactly. The script
  // waits until 3.5 to leave room for the change of scene.
  EXPECT_DOUBLE_EQ(menuAt, 3.0);

  {  // What an earlier session left: cash and an unlocked level.
    // The block ends before the second run, so this process has let go of its runtime and
    // preferences by the time the game opens the same store.
    engine::Runtime rt;
    auto prefs = engine::Preferences::Open(dir.Path() / "data" / "prefs.sqlite3", rt.GetLog(), nullptr);
    prefs->SetInt("FreeCash", 420);
    prefs->SetInt("Level2_isLocked", 0);
  }
  GameRun second = RunGame(dir.Path(), "wait 0.5\nstate GameManager\n");
  ASSERT_EQ(second.status, 0) << second.errors;
  json state;
  for (auto& e : second.events)
    if (e["type"] == "state") state = e;
  // With no state event the value is still null, for which contains answers false, so the test
  // stops here with a message before the lookups below.
  ASSERT_TRUE(state.contains("gameManager")) << state;
  EXPECT_TRUE(state["game"].is_number());
  EXPECT_EQ(state["gameManager"]["Currency"], 420);
  // Only level 2 was unlocked in the store; level 1 is open without any saved key.
  EXPECT_EQ(state["gameManager"]["UnlockedLevels"], json::array({1, 2}));
  EXPECT_EQ(state["active"], true);
}

// A file size limit is a full disk, not a signal that ends the game: the store
// already on disk stays whole and the run keeps its changes in memory.
TEST(Headless, AFileSizeLimitIsAFullDisk) {
  // The first run leaves a good store, the second plays the same level unable to grow it, and the
  // test then opens the store itself to see what survived.
  TempDir dir;
  const std::string play = "--fps 20 --autoplay --level 1";
  GameRun first = RunGameBinary(dir.Path(), play);
  ASSERT_EQ(first.status, 0) << first.errors;
  // 8 blocks of 512 bytes: less than one more page of the store's WAL.
  GameRun limited = RunGameBinary(dir.Path(), play, "", "ulimit -f 8;");
  // Failing to save is not a failed run: the exit status stays 0 and the trouble shows only in the
  // flush events and the log.
  EXPECT_EQ(limited.status, 0) << limited.errors;
  auto flushes = limited.Of("pref_flush");
  // Without this check the loop below would pass on a run that never tried to save.
  ASSERT_FALSE(flushes.empty());
  for (const json& f : flushes) EXPECT_FALSE(f["stored"]) << f;
  EXPECT_THAT(limited.Logs(), testing::Contains(testing::HasSubstr("keeps preferences in memory")));

  engine::EventBus bus;
  engine::Log log(bus);
  auto prefs = engine::Preferences::Open(dir.Path() / "data" / "prefs.sqlite3", log, nullptr);
  EXPECT_TRUE(prefs->IsPersistent());
  // The fallbacks, -1 and 1, differ from the expected values, so a lost key cannot pass for a kept
  // one.
  EXPECT_EQ(prefs->GetInt("FreeCash", -1), 200);
  EXPECT_EQ(prefs->GetInt("Level2_isLocked", 1), 0);
}

// An events file that cannot be written is said once, and the run fails.
TEST(Headless, AnEventsFileThatCannotBeWrittenFailsTheRun) {
  // On Linux, /dev/full opens normally and fails each write with the error for a full disk, so the
  // failure comes while writing and not on opening.
  TempDir dir;
  GameRun run = RunGameBinary(dir.Path(), "--events /dev/full", "wait 1\n");
  EXPECT_EQ(run.status, 1);
  const std::string message = "rescue-boat: cannot write events to '/dev/full': No space left on device";
  // Equal first and last positions mean the message appears at most once. They are also equal when
  // it is absent, which the next check rules out.
  EXPECT_EQ(run.errors.find(message), run.errors.rfind(message)) << run.errors;
  EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
}

// Each case must exit with 2 and name its fault. The cases cover an unknown command, a bad number,
// a missing object, missing or wrong arguments and an object that has no button.
TEST(Headless, BadScenarioLinesStopTheRunNamingTheLine) {
  struct Case {
    std::string script, message;
  };
  // Line numbers count comments and blank lines too: in the second case the bad wait is the third
  // line of the script, though it is the first command.
  for (const Case& c : std::vector<Case>{
           {"wait 1\nfly away\n", "scenario line 2 (fly away): unknown command 'fly'"},
           {"# comment\n\nwait soon\n", "scenario line 3"},
           {"click Canvas/Nowhere\n", "no object at 'Canvas/Nowhere'"},
           {"state\n", "expected: state PATH"},
           {"key menu\n", "expected: key back"},
           {"wait 0.1\nclick GameManager\n", "no button on 'GameManager'"},
       }) {
    // A fresh folder for each case keeps one run's saved data from reaching the next.
    TempDir dir;
    GameRun run = RunGame(dir.Path(), c.script);
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

// Both scripts put a wait after the ending command. If that command did not end the run at once,
// later events would carry times beyond the half second allowed below.
TEST(Headless, KillEndsAtOnceWithoutQuitHandlersWhileQuitRunsThem) {
  TempDir dir;
  GameRun killed = RunGame(dir.Path(), "wait 0.5\nkill\nwait 1\n");
  // A shell reports a process ended by signal 9, SIGKILL, as 128 + 9 = 137.
  EXPECT_EQ(killed.status, 128 + 9);
  ASSERT_FALSE(killed.events.empty());
  for (auto& e : killed.events) EXPECT_NE(e["type"], "quit");
  EXPECT_LE(double(killed.events.back()["real"]), 0.5);

  GameRun quit = RunGame(dir.Path(), "wait 0.5\nquit\nwait 10\n");
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.events.back()["type"], "quit");
  EXPECT_LE(double(quit.events.back()["real"]), 0.5);
  auto logs = quit.Logs();
  // The handler's log line must appear exactly once, so quitting neither skips it nor repeats it.
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "OnApplicationQuit Called"), 1);
}

TEST(Headless, BadCommandLineNamesTheOption) {
  TempDir dir;
  // A mix of words where numbers belong, values out of range, malformed sizes and one option that
  // does not exist.
  for (const char* extra : {"--fps zero", "--platform amiga", "--level 16", "--boat 0", "--draw-rate 0",
                            "--window-size 1920", "--window-size 100x100", "--ui-scale 130", "--ui-scale big",
                            "--bogus"}) {
    GameRun run = RunGame(dir.Path(), "wait 0\n", extra);
    EXPECT_EQ(run.status, 2) << extra;
    // Keeps the part before the first space, so "--fps zero" gives "--fps". With no space, as in
    // "--bogus", find returns npos and the whole text is kept.
    std::string opt = std::string(extra).substr(0, std::string(extra).find(' '));
    EXPECT_NE(run.errors.find(opt), std::string::npos) << run.errors;
  }
}

// Lines and options that once ran, hung or flooded the terminal: each stops the
// run at once with exit 2 and one short message naming the line or the option.
TEST(Headless, HostileScenariosAndOptionsGetOneShortMessage) {
  struct Case {
    std::string script, extra, message;
  };
  TempDir dir;
  const std::string folder = (dir.Path() / "scenarios").string();
  // The folder must exist, or the --script case would meet a missing path instead of a folder
  // given in place of a file.
  std::filesystem::create_directories(folder);
  // The script with a NUL is built with an explicit length, as a plain literal would end at that
  // character. The 27 characters run up to the last letter, so that script ends without a newline.
  const Case cases[] = {
      {"wait 1e18\n", "", "scenario line 1 (wait 1e18): '1e18' is more than the longest wait, 3600 seconds"},
      {"frames 9000000000\n", "", "'9000000000' is more frames than the most, 3600000"},
      {"kill now\n", "", "scenario line 1 (kill now): expected: kill"},
      {std::string("wait 0.1\nstate Game\0Manager\n", 27), "",
       "scenario line 2 (state Game\\x00Manager): no object at 'Game\\x00Manager'"},
      {"wait " + std::string(10'000'000, 'x') + "\n", "", "'xxxxxxxxxxxx"},
      {"", "--script " + folder, "scenario '" + folder + "' is a folder, not a file"},
      {"wait 0\n", "--ad-unit-ids ,,", "--ad-unit-ids ',,' leaves an id empty"},
      {"wait 0\n", "--ad-unit-ids banner,,rewarded", "--ad-unit-ids 'banner,,rewarded' leaves an id empty"},
  };
  for (const Case& c : cases) {
    // Cut short because one script is ten million characters long; the error output below is
    // trimmed for the same reason.
    SCOPED_TRACE(c.extra + " " + c.script.substr(0, 40));
    GameRun run = RunGame(dir.Path(), c.script, c.extra);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors.substr(0, 400);
    // The NUL in the script must come out escaped as \x00, never raw.
    EXPECT_EQ(run.errors.find('\0'), std::string::npos);
    // This also proves that the ten-million-character argument is shortened when it is quoted
    // back.
    EXPECT_LT(run.errors.size(), 2000u) << "the usage text and one short message at most";
    EXPECT_TRUE(run.Of("state").empty());
  }
}

}  // namespace

namespace {

// The play scene's controls by the handlers they call, pressed only when a
// player could: the interstitial that a pause brings covers the pause menu
// until it closes 3 s later.
TEST(Headless, PlayControlsArePressedByTheirOperationWhenAPlayerCould) {
  // Three runs on level 2: a press blocked by an ad, a full pause and resume followed by a control
  // that is off, and a press on a button not yet shown.
  TempDir dir;
  GameRun covered = RunGame(dir.Path(), "wait 9\npress OnPauseClick\npress OnResumeClick\n", "--level 2");
  EXPECT_EQ(covered.status, 2);
  EXPECT_THAT(covered.errors, testing::MatchesRegex(
                                  "rescue-boat: scenario line 3 \\(press OnResumeClick\\): no button bound to "
                                  "'OnResumeClick' could be pressed now: button "
                                  "'Canvas/MissionPausePanel/ResumeButton' is covered; a press at its centre "
                                  "\\(-?[0-9]+, -?[0-9]+\\) would reach 'AdsManager/InterstitialAd.*'\n"));

  GameRun run = RunGame(dir.Path(),
                        "wait 9\nstate PauseButton\npress OnPauseClick\nwait 3.1\npress OnResumeClick\n"
                        "hold Jump 0.2\nstate Player\nhold Ahead 1\n",
                        "--level 2");
  EXPECT_EQ(run.status, 2);
  // On foot, the boat's pedals are switched off with their group.
  EXPECT_NE(run.errors.find("scenario line 8 (hold Ahead 1): no control for 'Ahead' could be held now: control "
                            "'Canvas/BoatControls/"),
            std::string::npos)
      << run.errors;
  // Events written before the failing line are still delivered: first the pause button, then the
  // player. The bare name PauseButton comes back as its full path.
  auto states = run.Of("state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["path"], "Canvas/MainPanel/PauseButton");
  EXPECT_EQ(states[0]["action"], "OnPauseClick");
  EXPECT_GT(states[1]["position"][1].get<double>(), 0.1) << "held Jump, the rescuer is in the air";

  GameRun early = RunGame(dir.Path(), "wait 9\npress OnNextLevelClick\n", "--level 2");
  EXPECT_EQ(early.status, 2);
  EXPECT_NE(early.errors.find("scenario line 2 (press OnNextLevelClick): no button bound to 'OnNextLevelClick' could "
                              "be pressed now: button 'Canvas/MissionCompletePanel/NextLevelButton' is inactive"),
            std::string::npos)
      << early.errors;
  // Read from the run that paused and resumed, not from the last one: normal speed at first, 0
  // while paused, then 1 again.
  std::vector<double> scales;
  for (auto& e : run.Of("time_scale")) scales.push_back(e["value"]);
  EXPECT_EQ(scales, (std::vector<double>{1, 0, 1}));
}

}  // namespace

namespace {

// The menu by the operations and bare names a scenario writer reads off the
// scene, pressed only where a player could: the first-run privacy notice covers
// the menu until accepted, and a settings slider is out of reach until its
// pop-up has grown.
TEST(Headless, MenuByOperationsAndBareNamesAsAPlayerReachesIt) {
  // The three runs share one folder and must keep this order, because the last relies on the
  // privacy notice accepted in the second.
  TempDir dir;
  GameRun notice = RunGame(dir.Path(), "wait 4\npress OnMainMenuPlayButtonClicked\n");
  EXPECT_EQ(notice.status, 2);
  // The centre's coordinates are the layout's business.
  EXPECT_THAT(notice.errors, testing::MatchesRegex(
                                 "rescue-boat: scenario line 2 \\(press OnMainMenuPlayButtonClicked\\): no button bound "
                                 "to 'OnMainMenuPlayButtonClicked' could be pressed now: button "
                                 "'Canvas/MenuPannel/MainMenuPanel/PlayButton' is covered; a press at its centre "
                                 "\\(-?[0-9]+, -?[0-9]+\\) would reach 'Canvas/PrivacyPanel/Dialog/AcceptButton'\n"));

  {
    // Unlocks level 2 in the store before the next run, which has to press that level's button.
    engine::Runtime rt;
    auto prefs = engine::Preferences::Open(dir.Path() / "data" / "prefs.sqlite3", rt.GetLog(), nullptr);
    prefs->SetInt("Level2_isLocked", 0);
  }
  GameRun levels = RunGame(dir.Path(),
                           "wait 4\nclick AcceptButton\npress OnMainMenuPlayButtonClicked\nwait 1\n"
                           "press OnBoatSelectionPlayClicked\nwait 1\npress OnLevelButtonClick 2\n"
                           "state Level2\nstate GameManager\npress OnSettingsButtonClicked\n"
                           "slider BgMusicVolume -20\n");
  EXPECT_EQ(levels.status, 2);
  EXPECT_NE(levels.errors.find("scenario line 11 (slider BgMusicVolume -20): slider "
                               "'Canvas/SettingsPanel/Dialog/BgMusicVolume' is hidden: 'Canvas/SettingsPanel' is at "
                               "scale 0"),
            std::string::npos)
      << levels.errors;
  auto states = levels.Of("state");
  ASSERT_EQ(states.size(), 2u) << levels.errors;
  EXPECT_EQ(states[0]["path"], "Canvas/MenuPannel/LevelsPanel/LevelsList/Level2");
  // The action includes its argument, which is what lets a script pick one level's button among
  // those sharing a handler.
  EXPECT_EQ(states[0]["action"], "OnLevelButtonClick 2");
  EXPECT_EQ(states[1]["gameManager"]["SelectedLevel"], 2);

  // No click on AcceptButton here: the acceptance kept in the folder has to be enough for the
  // settings press to reach its button. The 0.4-second wait then lets the pop-up grow.
  GameRun settings = RunGame(dir.Path(),
                             "wait 4\npress OnSettingsButtonClicked\nwait 0.4\nslider BgMusicVolume -20\n"
                             "state BgMusicVolume\nstate SoundManager\nstate BackButton\n");
  EXPECT_EQ(settings.status, 2);
  // A bare name must fit one object. BackButton fits two, so the run stops and lists both paths
  // instead of choosing one.
  EXPECT_NE(settings.errors.find("scenario line 7 (state BackButton): 'BackButton' names 2 objects "
                                 "('Canvas/MenuPannel/BoatPanel/BackButton', "
                                 "'Canvas/MenuPannel/LevelsPanel/BackButton'); give its path"),
            std::string::npos)
      << settings.errors;
  states = settings.Of("state");
  ASSERT_EQ(states.size(), 2u) << settings.errors;
  EXPECT_EQ(states[0]["value"], -20.0);
  // The slider's own value is not enough: the same -20 must have reached the sound manager's music
  // level.
  EXPECT_EQ(states[1]["sound"]["levels"]["musicVolume"], -20.0);
}

}  // namespace
