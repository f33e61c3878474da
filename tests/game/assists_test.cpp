// The assists: what each changes (the time scale Resume puts back, the
// countdown on game time, the longer countdown, the latches and the automatic
// throttle), that a best time with one on is kept apart, and where they come
// from (the store, the command line over it).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/input/hold_button.h"
#include "engine/input/step_assists.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/core/assists.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/level_ui/play_ui.h"
#include "play_ui_fixture.h"
#include "support/game_binary.h"
#include "support/temp_dir.h"

using testing_support::PlayUiFixture;

namespace {

const char* const kTimeText = "Canvas/MainPanel/TimeImage/TimeText";

// Saves the whole set, so an assist left out goes back to its default and an empty set turns them
// all off. The tests call it before Play, because a level takes its assists up when it starts.
void Store(PlayUiFixture& f, const game::Assists& a) { game::SaveAssists(*f.Rt().FindService<engine::Preferences>(), a); }

// At 100 % the countdown follows real time and goes on through a pause; at a lower speed it
// follows game time, which stands still while paused.
TEST(AssistGameSpeed, SetsTheTimeScaleThatResumePutsBackAndTheCountdownKeepsGameTime) {
  // Worked through for 300 s: after 20 real seconds the countdown is at 280, 285 and 290 for
  // speeds 100, 75 and 50. After the 10 s pause the first is at 270, while the other two have not
  // moved.
  for (int speed : game::kGameSpeeds) {
    SCOPED_TRACE(speed);
    PlayUiFixture f;
    Store(f, {.gameSpeed = speed});
    f.Play(2);  // 300 s
    const float scale = float(speed) / 100.0f;
    EXPECT_EQ(f.TimeScale(), scale);
    f.Ui().DisableDescriptionImage();
    // The small excess takes the clock past the 20th second, so that rounding cannot leave the
    // countdown one short.
    f.Seconds(20.001);
    // Real seconds at 100 %, game seconds below it.
    EXPECT_EQ(f.Ui().LevelTime, 300 - int(20 * scale)) << "after 20 real seconds";
    f.Ui().OnPauseClick();
    f.Seconds(10);
    f.Ui().OnResumeClick();
    EXPECT_EQ(f.TimeScale(), scale);
    // The pause takes real time off a real-time countdown only.
    EXPECT_EQ(f.Ui().LevelTime, speed == 100 ? 300 - 30 : 300 - int(20 * scale));
  }
}

TEST(AssistMoreTime, GivesHalfAsMuchAgainAndTheTimeTakenCountsFromIt) {
  PlayUiFixture f;
  Store(f, {.moreTime = true});
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Seconds(1.01);
  // The level's 300 s become 450 s, shown as 07:30. The label still reads the full time just after
  // the first second.
  EXPECT_EQ(f.TextAt(kTimeText), "07:30");
  f.Seconds(9);
  f.Ui().LevelComplete();
  // About 10 s have been played, and the time taken is reckoned from the longer countdown.
  // Reckoned from 300 s it could not come out as 10.
  EXPECT_EQ(f.Ui().TotalTImeTakeText->GetText(), "10 Sec");
}

TEST(AssistBestTime, ARunWithAnAssistKeepsItsBestApartAndSaysSo) {
  PlayUiFixture f;
  // The assist only has to be on, as the run never sprints. That alone sends the result to the
  // assisted record.
  Store(f, {.toggleSprint = true});
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Seconds(12.5);
  f.Ui().LevelComplete();
  engine::Preferences& prefs = game::Prefs();
  EXPECT_FALSE(prefs.HasKey("rb.best.Level2.Boat1"));
  // Records are kept in milliseconds, so a run of 12.5 s must store more than 12000.
  EXPECT_GT(prefs.GetInt("rb.assisted.Level2.Boat1", 0), 12000);
  EXPECT_EQ(f.Ui().BestTimeText->GetText().rfind("New best with assists", 0), 0u) << f.Ui().BestTimeText->GetText();

  // The same level without: the assisted record is no record to it.
  Store(f, {});
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  // Slower than the assisted run on purpose. It still counts as a new best, because it is compared
  // only with runs that had no assist.
  f.Seconds(20.5);
  f.Ui().LevelComplete();
  EXPECT_GT(prefs.GetInt("rb.best.Level2.Boat1", 0), 20000);
  EXPECT_EQ(f.Ui().BestTimeText->GetText().rfind("New best: ", 0), 0u) << f.Ui().BestTimeText->GetText();
}

// Each row: the assists, then the raw axes of successive steps and what the
// controllers get from each.
struct LatchCase {
  const char* name;
  engine::StepAssists assists;
  // The first of each pair is the raw input and the second the expected result. Steps of a case
  // build on each other, as a latch set in one carries into the next.
  std::vector<std::pair<engine::StepAxes, engine::StepAxes>> steps;
};

TEST(StepAssists, LatchesAndTheAutomaticThrottleChangeOnlyWhatTheySay) {
  using A = engine::StepAxes;
  // A latch reacts to a new press, not to a held key, so the rows put an empty step between two
  // presses in the same direction. In the throttle row 1 latches ahead, -1 goes straight to astern
  // without a stop, and the second -1 lets go and gives 0.
  const LatchCase cases[] = {
      {"all off passes through",
       {},
       {{A{.throttle = 0.3f, .steer = -1, .sprint = true}, A{.throttle = 0.3f, .steer = -1, .sprint = true}}}},
      {"sprint latches on at a press and off at the next",
       {.toggleSprint = true},
       {{A{.sprint = true}, A{.sprint = true}},
        {A{}, A{.sprint = true}},
        {A{.move = {1, 0}}, A{.move = {1, 0}, .sprint = true}},
        {A{.sprint = true}, A{}},
        {A{}, A{}}}},
      {"brake latches, the other axes pass",
       {.toggleBrake = true},
       {{A{.steer = 1, .brake = true}, A{.steer = 1, .brake = true}}, {A{.steer = 1}, A{.steer = 1, .brake = true}}}},
      {"throttle: ahead latches, ahead again lets go, astern turns round",
       {.toggleThrottle = true},
       {{A{.throttle = 1}, A{.throttle = 1}},
        {A{}, A{.throttle = 1}},
        {A{.throttle = -1}, A{.throttle = -1}},
        {A{}, A{.throttle = -1}},
        {A{.throttle = -1}, A{}},
        {A{}, A{}}}},
      {"automatic throttle drives ahead unless astern or braking",
       {.autoThrottle = true},
       {{A{.steer = 0.5f}, A{.throttle = 1, .steer = 0.5f}},
        {A{.throttle = -1}, A{.throttle = -1}},
        {A{.brake = true}, A{.brake = true}}}},
  };
  for (const LatchCase& c : cases) {
    // A new object for each case, so that no latch carries over from the row before.
    engine::AssistedAxes assisted;
    assisted.Set(c.assists);
    int step = 0;
    for (const auto& [raw, expected] : c.steps) {
      // Apply changes the axes in place, so it is given a copy of the table's raw values.
      A axes = raw;
      assisted.Apply(axes);
      EXPECT_EQ(axes, expected) << c.name << ", step " << step;
      ++step;
    }
  }
}

// Loading a level again must drop a latch that is on, while the assist itself remains stored.
// Otherwise the player would start out sprinting with no key pressed.
TEST(AssistStepLatches, ALevelStartsWithEveryLatchLetGo) {
  for (engine::PlatformKind platform : {engine::PlatformKind::Android, engine::PlatformKind::Desktop}) {
    SCOPED_TRACE(engine::ToString(platform));
    PlayUiFixture f(platform);
    Store(f, {.toggleSprint = true});
    f.Play(2);
    engine::Input& input = engine::GetInput();
    // Presses sprint for two frames and then lets go for two. Sprint must still be on afterwards,
    // which only the latch can account for.
    input.SetWalk({}, true, false);
    f.Frames(2);
    input.SetWalk({}, false, false);
    f.Frames(2);
    EXPECT_TRUE(input.Step().sprint);
    // The on-screen Sprint shows it latched, though nothing holds it.
    game::SetActive(f.Ui().ThirdPersonControls, true);
    f.Frames(2);
    EXPECT_TRUE(f.At("Canvas/ThirdPersonControls/SprintButton").GetComponent<engine::HoldButton>()->IsLit());
    // And a desktop's line of keys says so.
    const std::string sprintCaption = "Canvas/ThirdPersonControls/KeyLegend/Item1Caption";
    const bool desktop = platform == engine::PlatformKind::Desktop;
    if (desktop) {
      EXPECT_EQ(f.TextAt(sprintCaption), "sprint: on");
    }
    // Starts the level again in the same run, with nothing pressed since the latch was set.
    f.Play(2);
    f.Frames(2);
    EXPECT_FALSE(input.Step().sprint);
    // The controls are switched on again because the level has been started anew; the caption can
    // be checked only on the new ones.
    game::SetActive(f.Ui().ThirdPersonControls, true);
    f.Frames(2);
    if (desktop) {
      EXPECT_EQ(f.TextAt(sprintCaption), "sprint");
    }
  }
}

// Three sources are ranked: playback over the command line, and the command line over the store.
TEST(AssistOptions, TheCommandLineWinsOverTheStoreForOneRunAndAPlaybackOverBoth) {
  PlayUiFixture f;
  engine::Preferences& prefs = *f.Rt().FindService<engine::Preferences>();
  // The two sources are merged value by value. Speed is set in both and the command line's 50
  // beats the stored 75; more time comes from the command line, the brake latch from the store.
  game::SaveAssists(prefs, {.gameSpeed = 75, .toggleBrake = true});
  game::AccessOptions run({.gameSpeed = 50, .moreTime = true, .captions = true});
  EXPECT_EQ(run.Current(&prefs), (game::Assists{.gameSpeed = 50, .moreTime = true, .toggleBrake = true}));
  EXPECT_TRUE(run.Captions(&prefs));
  // Even a playback with every assist off takes over completely, so that neither the stored values
  // nor the command line's can alter it.
  run.SetPlayback(game::Assists{});
  EXPECT_FALSE(run.Current(&prefs).AnyOn());
  // A stored speed that is no step is named, and 100 stands.
  prefs.SetInt(game::PrefKeys::ASSIST_GAME_SPEED, 60);
  engine::Log& log = f.Rt().GetLog();
  EXPECT_EQ(game::LoadAssists(prefs, &log).gameSpeed, 100);
  bool named = false;
  // The log must name both the key and the bad value, so that the fallback to 100 can be traced to
  // its cause.
  for (const std::string& line : f.LogTexts()) named = named || line.find("rb.assist.speed holds 60") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(AssistCommandLine, TakesEachOptionForOneRunAndRefusesASpeedThatIsNoStep) {
  testing_support::TempDir dir;
  // Level 2 at half speed with more time: the countdown starts at 450 s and
  // the level's first time scale is the assist's.
  const testing_support::GameRun run = testing_support::RunGameBinary(
      dir.Path(), "--autoplay --level 2 --game-speed 50 --more-time --auto-throttle --captions --events -");
  EXPECT_EQ(run.status, 0) << run.errors;
  ASSERT_FALSE(run.Of("time_scale").empty());
  // The first event is checked, not just some event, as the level must never run at full speed
  // before the assist takes hold.
  EXPECT_EQ(run.Of("time_scale")[0]["value"], 0.5);
  EXPECT_NE(run.errors.find("/450 s"), std::string::npos) << run.errors;
  // A speed outside the list is refused with exit status 2 and a message that names the valid
  // steps. A bad stored speed, by contrast, only falls back to 100.
  const testing_support::GameRun bad = testing_support::RunGameBinary(dir.Path(), "--game-speed 60");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.errors.find("--game-speed '60' is not one of the game speeds 100, 75, 50"), std::string::npos)
      << bad.errors;
}

}  // namespace

namespace {

// Runs the game twice on one data folder: the first run changes assists through the menu, the
// second plays a level with no assist options, so what it shows can only come from the store.
TEST(AssistsPage, EachRowStepsItsValueStoresItAtOnceAndTheNextLevelPlaysWithIt) {
  testing_support::TempDir dir;
  {
    // Prepares the store before the game's first start. The block closes it again before the game
    // opens the same file, and the bus and log are declared first so that they outlive the store
    // that uses them.
    std::filesystem::create_directories(dir.Path() / "data");
    engine::EventBus bus;
    engine::Log log(bus);
    auto prefs = engine::Preferences::Open(dir.Path() / "data" / "prefs.sqlite3", log, nullptr);
    prefs->SetInt("Privacy", 1);
    prefs->Flush();
  }
  const std::string page = "Canvas/AssistsPanel/Dialog/";
  // Clicks count rows from 0 while the object names count from 1, so OnAssistClicked 2 changes the
  // row read back as Row3Button. Two clicks there step the speed from 100 to 75 and then to 50.
  const testing_support::GameRun menu = testing_support::RunGameBinary(
      dir.Path(), "--fps 30",
      "wait 4\npress OnSettingsButtonClicked\nwait 0.5\npress OnAssistsButtonClicked\n"
      "press OnAssistClicked 0\npress OnAssistClicked 2\npress OnAssistClicked 2\npress OnAssistClicked 5\n"
      "state " + page + "Row3Button/Text\nkey back\nwait 0.1\nstate Canvas/AssistsPanel\nstate SettingsPanel\nquit\n");
  ASSERT_EQ(menu.status, 0) << menu.errors;
  std::vector<std::string> written;
  for (const auto& e : menu.Of("pref_set")) written.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
  // Each click writes its own key at once, so the speed appears twice, once for each step. The
  // "Privacy" value is absent because it was written on another event bus before the game started.
  EXPECT_EQ(written, (std::vector<std::string>{"rb.captions=1", "rb.assist.speed=75", "rb.assist.speed=50",
                                               "rb.assist.toggle_sprint=1"}));
  // Each one flushed as it was made.
  EXPECT_GE(menu.Of("pref_flush").size(), 4u);
  const auto states = menu.Of("state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["text"], "50 %");
  // The back key closed the page and left the settings under it open.
  EXPECT_EQ(states[1]["active"], false);
  EXPECT_EQ(states[2]["active"], true);

  const testing_support::GameRun level =
      testing_support::RunGameBinary(dir.Path(), "--autoplay --level 8 --events -");
  ASSERT_EQ(level.status, 0) << level.errors;
  ASSERT_FALSE(level.Of("time_scale").empty());
  // The stored 50 % is in force from the level's first time scale, and the caption event below
  // shows that the captions setting was kept too.
  EXPECT_EQ(level.Of("time_scale")[0]["value"], 0.5);
  EXPECT_FALSE(level.Of("caption").empty());
}

}  // namespace
