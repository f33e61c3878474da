// Whole levels played headless: every level completed by the autopilot with
// every boat, the road of a level as its events tell it, and the two ways to
// fail one.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "game/core/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level_ui/play_ui.h"
#include "support/game_binary.h"
#include "support/piloted_game.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using nlohmann::json;
using testing_support::GameRun;
using testing_support::RunGameBinary;
using testing_support::TempDir;

// The built game, headless at 20 frames a second (the physics still steps
// every 0.02 s of game time), on a fresh data folder.
GameRun RunGame(const TempDir& dir, const std::string& args, const std::string& script = "",
                const std::string& environment = "") {
  return RunGameBinary(dir.Path(), "--fps 20 " + args, script, environment);
}

TEST(LevelsAutoplay, EveryLevelCompletesWithEveryBoat) {
  // The three boats play side by side, each game in its own process and folder.
  std::array<TempDir, 3> dirs;
  std::array<std::future<GameRun>, 3> runs;
  for (int boat = 1; boat <= 3; ++boat)
    runs[std::size_t(boat - 1)] = std::async(std::launch::async, [&dirs, boat] {
      return RunGame(dirs[std::size_t(boat - 1)], "--autoplay --level all --events /dev/null --boat " +
                                                      std::to_string(boat));
    });
  for (int boat = 1; boat <= 3; ++boat) {
    const GameRun run = runs[std::size_t(boat - 1)].get();
    EXPECT_EQ(run.status, 0) << run.errors;
    std::istringstream table(run.errors);
    std::string line;
    int levels = 0;
    while (std::getline(table, line)) {
      int level = 0, used = 0, limit = 0, reward = 0;
      char outcome[32] = {};
      if (std::sscanf(line.c_str(), "%d %31s %d/ %d s %d", &level, outcome, &used, &limit, &reward) != 5) continue;
      ++levels;
      EXPECT_EQ(level, levels);
      EXPECT_STREQ(outcome, "complete") << "boat " << boat << ": " << line;
      EXPECT_LT(used, limit) << line;
      EXPECT_GT(reward, 0) << line;
    }
    EXPECT_EQ(levels, 15) << run.errors;
    EXPECT_NE(run.errors.find("15 of 15 levels complete"), std::string::npos);
  }
}

// Polls the fades, the display and the tutorial every quarter second through
// the opening, then lets the autopilot finish.
std::string RoadScenario() {
  std::string s;
  for (int i = 0; i < 48; ++i) {
    s += "wait 0.25\n";
    for (const char* path : {"Canvas/BlackIn", "Canvas/BlackOut", "Canvas/MainPanel/TimeImage",
                             "Canvas/MainPanel/TimeImage/TimeText", "Canvas/TutorialPanel",
                             "Canvas/LevelDescriptionImage", "SoundManager"})
      s += std::string("state ") + path + "\n";
  }
  return s + "wait 120\nstate Canvas/MissionCompletePanel\nquit\n";
}

TEST(LevelsAutoplay, RoadOfALevelOnItsEvents) {
  struct Case {
    int level;
    int limit;
    int reward;
    const char* nextLock;
  };
  for (const Case& c : {Case{1, 180, 200, "Level2_isLocked"}, Case{3, 200, 300, "Level4_isLocked"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TempDir dir;
    const GameRun run = RunGame(dir, "--autoplay --boat 1 --level " + std::to_string(c.level), RoadScenario());
    ASSERT_EQ(run.status, 0) << run.errors;
    const double t0 = run.FirstTime([](const json& e) { return e["type"] == "scene" && e["name"] == "GamePlay"; });
    ASSERT_GE(t0, 0);
    auto state = [&](const char* path, auto pred) {
      return run.FirstTime([&](const json& e) { return e["type"] == "state" && e["path"] == path && pred(e); }) - t0;
    };
    auto active = [](const json& e) { return e["active"].get<bool>(); };
    auto inactive = [](const json& e) { return !e["active"].get<bool>(); };
    const double quarter = 0.25 + 1e-6;

    // Music: the menu loop off, the play loops on, from the start.
    int soundStates = 0;
    for (const json& e : run.Of("state")) {
      if (e["path"] != "SoundManager") continue;
      ++soundStates;
      const json& playing = e["sound"]["playing"];
      auto has = [&](const char* loop) { return std::find(playing.begin(), playing.end(), loop) != playing.end(); };
      EXPECT_TRUE(has("GamePlayLoop") && has("WavesSound") && !has("MainBackgroundLoop")) << playing;
    }
    EXPECT_EQ(soundStates, 48);

    // The fades: in at 5 s, out at 7 s, gone at 8 s.
    const double blackIn = state("Canvas/BlackIn", active);
    EXPECT_GE(blackIn, 5.0);
    EXPECT_LT(blackIn, 5.0 + quarter);
    const double blackOut = state("Canvas/BlackOut", active);
    EXPECT_GE(blackOut, 7.0);
    EXPECT_LT(blackOut, 7.0 + quarter);
    EXPECT_NEAR(run.FirstTime([&](const json& e) {
      return e["type"] == "state" && e["path"] == "Canvas/BlackIn" && !e["active"].get<bool>() &&
             e["game"].get<double>() > t0 + blackIn;
    }) - t0, blackOut, 1e-6);
    const double outGone = run.FirstTime([&](const json& e) {
      return e["type"] == "state" && e["path"] == "Canvas/BlackOut" && !e["active"].get<bool>() &&
             e["game"].get<double>() > t0 + blackOut;
    }) - t0;
    EXPECT_GE(outGone, 8.0);
    EXPECT_LT(outGone, 8.0 + quarter);

    // The display at 8 s; the countdown then, or after Skip in level 1.
    const double display = state("Canvas/MainPanel/TimeImage", active);
    EXPECT_GE(display, 8.0);
    EXPECT_LT(display, 8.0 + quarter);
    EXPECT_NEAR(state("Canvas/LevelDescriptionImage", inactive), display, 1e-6);
    char firstShown[32];
    std::snprintf(firstShown, sizeof firstShown, "%02d:%02d", c.limit / 60, c.limit % 60);
    const double countdown = state("Canvas/MainPanel/TimeImage/TimeText",
                                   [&](const json& e) { return e["text"] == firstShown; });
    const double tutorial = state("Canvas/TutorialPanel", [](const json& e) { return e["scale"][0] > 0.5; });
    // Skip takes the tutorial's backdrop away.
    const double skip = state("Canvas/TutorialPanel", inactive);
    if (c.level == 1) {
      EXPECT_GE(tutorial, 8.0);
      EXPECT_LT(tutorial, 8.0 + 2 * quarter);
      EXPECT_GE(skip, tutorial);
      EXPECT_LT(skip, tutorial + 1.0);
      EXPECT_GE(countdown, skip + 1.0);
      EXPECT_LT(countdown, skip + 1.0 + quarter);
    } else {
      EXPECT_LT(tutorial, 0) << "no tutorial outside level 1";
      EXPECT_GE(countdown, 9.0);
      EXPECT_LT(countdown, 9.0 + quarter);
    }

    // The reward once, the next level unlocked and stored, then the freeze 2 s
    // after the completion.
    const auto sets = run.Of("pref_set");
    int cash = 0, lock = 0;
    double lockAt = -1;
    for (const json& e : sets) {
      if (e["key"] == "FreeCash") {
        ++cash;
        EXPECT_EQ(e["value"], c.reward);
      }
      if (e["key"] == c.nextLock) {
        ++lock;
        EXPECT_EQ(e["value"], 0);
        lockAt = e["game"];
      }
    }
    EXPECT_EQ(cash, 1);
    EXPECT_EQ(lock, 1);
    EXPECT_GE(run.FirstTime([&](const json& e) { return e["type"] == "pref_flush" && e["game"] >= lockAt; }), lockAt);
    const double complete = run.FirstTime([](const json& e) { return e["type"] == "log" && e["text"] == "complete"; });
    const double freeze = run.FirstTime([](const json& e) { return e["type"] == "time_scale" && e["value"] == 0; });
    ASSERT_GT(complete, 0);
    EXPECT_NEAR(freeze - complete, 2.0, 0.05 + 1e-6);
    EXPECT_NEAR(lockAt, freeze, 1e-6);
    EXPECT_TRUE(run.Of("state").back()["active"].get<bool>()) << "the complete panel shows at the end";
  }
}

// A player on the keyboard alone can steer boat 1 through levels 2 and 9 within
// their limits: scripted taps of the arrow keys, not the autopilot. Each
// moment of the rescue makes its sound, at the place it happens.
TEST(LevelsAutoplay, KeyboardTapsCompleteLevelsTwoAndNineWithBoatOne) {
  const struct {
    int level;
    std::vector<std::string> sounds;  // in order, each at least once
  } cases[] = {{2, {"HoldTick", "HoldComplete", "PeopleAboard", "HoldTick", "HoldComplete"}},
               {9, {"HoldComplete", "SwimmerReached", "PeopleAboard", "SwimmerReached", "PeopleAboard",
                    "SwimmerReached", "PeopleAboard", "HoldComplete"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TempDir dir;
    std::ifstream in(std::string(RB_FIXTURES_DIR) + "/keyboard/level0" + std::to_string(c.level) + ".txt");
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    const GameRun run = RunGameBinary(dir.Path(), "--level " + std::to_string(c.level) + " --boat 1", script);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string unlock = "Level" + std::to_string(c.level + 1) + "_isLocked";
    const double t0 = run.FirstTime([](const json& e) { return e["type"] == "scene" && e["name"] == "GamePlay"; });
    const double won = run.FirstTime([&](const json& e) { return e["type"] == "pref_set" && e["key"] == unlock; });
    ASSERT_GE(won, 0) << "not completed";
    EXPECT_LT(won - t0, 8 + 300);
    std::size_t next = 0;
    for (const json& e : run.Of("sound")) {
      if (next < c.sounds.size() && e["clip"] == c.sounds[next]) ++next;
      // The interface's own sounds come from nowhere in the level.
      if (e["clip"] != "ButtonClick" && e["clip"] != "CountdownTick" && e["clip"] != "LevelWon") {
        EXPECT_TRUE(e.contains("position")) << e;
      }
    }
    EXPECT_EQ(next, c.sounds.size());
  }
}

// A player who swims into the whale loses, but only after the whale has been
// signalled (badge or sight, with the warning sound) for at least 2 s.
TEST(LevelsAutoplay, TheWhaleIsSignalledAtLeastTwoSecondsBeforeItEndsTheLevel) {
  TempDir dir;
  std::ifstream in(std::string(RB_FIXTURES_DIR) + "/keyboard/level01-into-whale.txt");
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const GameRun run = RunGameBinary(dir.Path(), "--level 1 --boat 1", script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const double warned = run.FirstTime([](const json& e) {
    return e["type"] == "state" && e["path"] == "World/HazardWarning" && e["indicator_target"] == "FinWhale";
  });
  const double sounded = run.FirstTime([](const json& e) { return e["type"] == "sound" && e["clip"] == "HazardWarning"; });
  // The fail panel freezes the game 1 s after the loss.
  const double lost = run.FirstTime([](const json& e) { return e["type"] == "time_scale" && e["value"] == 0; }) - 1;
  ASSERT_GE(warned, 0);
  ASSERT_GE(sounded, 0);
  ASSERT_GT(lost, 0) << "the whale was never reached";
  EXPECT_GE(lost - std::max(warned, sounded), 2.0);
}

TEST(LevelsAutoplay, NobodyAtTheControlsFailsAtTheTimeLimit) {
  TempDir dir;
  // Level 4 gives 200 s from the reveal at 8 s; the fail freezes 1 s later.
  const GameRun run = RunGame(dir, "--level 4 --boat 1", "wait 207\nstate Canvas/MissionFailPanel\nwait 5\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const double t0 = run.FirstTime([](const json& e) { return e["type"] == "scene" && e["name"] == "GamePlay"; });
  const double freeze = run.FirstTime([](const json& e) { return e["type"] == "time_scale" && e["value"] == 0; });
  EXPECT_NEAR(freeze - t0, 8.0 + 200 + 1, 0.05 + 1e-6);
  EXPECT_EQ(run.Of("state").front()["scale"][0], 0) << "still playing at 207 s";
  for (const json& e : run.Of("pref_set")) ADD_FAILURE() << "nothing is stored on failure: " << e;
  // A failed level is silent: from the loss on, the countdown's last tick is the only sound.
  for (const json& e : run.Of("sound"))
    if (e["game"].get<double>() >= freeze - 1 - 0.05 && e["clip"] != "CountdownTick")
      ADD_FAILURE() << "the failure plays no sound: " << e;
}

TEST(LevelsAutoplay, ScenarioSwitchesTheAutopilot) {
  TempDir dir;
  const GameRun run = RunGame(dir, "--autoplay --level 4 --boat 2",
                              "wait 12\nautopilot off\nwait 0.2\nstate World/ThirdPerson/Player\nwait 3\n"
                              "state World/ThirdPerson/Player\nautopilot on\nwait 60\n"
                              "state Canvas/MissionCompletePanel\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto states = run.Of("state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0]["position"], states[1]["position"]) << "nobody walks while it is off";
  EXPECT_TRUE(states[2]["active"].get<bool>());

  TempDir bad;
  const GameRun wrong = RunGame(bad, "--level 4", "autopilot maybe\n");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.errors.find("scenario line 1 (autopilot maybe): expected: autopilot on|off"), std::string::npos)
      << wrong.errors;
}

TEST(LevelsAutoplay, AssetsFolderFromTheEnvironment) {
  TempDir dir, assets;
  std::filesystem::create_directories(assets.Path() / "levels");
  std::ofstream(assets.Path() / "levels" / "level02.json") << "{\"level\": 2,";
  const GameRun run = RunGame(dir, "--level 2", "wait 0.5\nquit\n", "RESCUE_BOAT_ASSETS=" + assets.Path().string());
  ASSERT_EQ(run.status, 0) << run.errors;
  int empty = 0;
  bool named = false;
  for (const json& e : run.Of("log")) {
    const std::string text = e["text"];
    if (e["level"] != "error" || text.find("is built empty") == std::string::npos) continue;
    ++empty;
    named = named || text.find("level02.json: not valid JSON") != std::string::npos;
  }
  EXPECT_EQ(empty, 15);
  EXPECT_TRUE(named);
}

// Touching a danger zone fails the level at once, whichever body touches it.
TEST(LevelsAutoplay, DangerZoneFailsTheLevel) {
  struct Case {
    int level;
    const char* zone;
    bool inBoat;
  };
  for (const Case& c : {Case{1, "FinWhale", false}, Case{10, "Fire1", true}}) {
    SCOPED_TRACE(c.zone);
    testing_support::PilotedGame game;
    GameManager* gm = GameManager::Instance;
    ASSERT_EQ(StartLevel(game.Rt(), c.level, 1), "");
    auto body = [&]() -> engine::GameObject* {
      LevelManager* d = LevelManager::Instance;
      if (!d || IsActive(d->BlackIn)) return nullptr;
      engine::GameObject* o = c.inBoat ? d->Boats[0].Get() : d->ThirdPersonPlayer.Get();
      return o && o->ActiveInHierarchy() ? o : nullptr;
    };
    for (int i = 0; i < 20 * 60 && !body(); ++i) game.driver.RunFrames(1);
    ASSERT_NE(body(), nullptr);
    // Contacts reach a behaviour from its first frame on.
    game.driver.RunSeconds(0.5);
    game.pilot.SetEnabled(false);
    const std::size_t eventsBefore = game.harness.Events().size();
    const int cash = gm->Currency;
    engine::GameObject* zone = game.Rt().Find("World/Level" + std::to_string(c.level) + "/" + c.zone);
    ASSERT_NE(zone, nullptr);
    body()->GetTransform().SetPosition(zone->GetTransform().Position());
    const double touched = game.Rt().GetClock().Time();
    game.driver.RunFrames(1);
    EXPECT_TRUE(gm->IsGameEnded);
    game.driver.RunSeconds(2);
    EXPECT_EQ(game.Rt().GetClock().TimeScale(), 0);
    double freeze = -1;
    for (std::size_t i = eventsBefore; i < game.harness.Events().size(); ++i) {
      const engine::Json& e = game.harness.Events()[i];
      if (e["type"] == "time_scale" && e["value"] == 0) freeze = e["game"];
      EXPECT_NE(e["type"], "pref_set") << e;
    }
    EXPECT_NEAR(freeze - touched, 1.0, 0.05 + 1e-6);
    EXPECT_EQ(gm->Currency, cash);
    EXPECT_FALSE(IsActive(PlayUI::Instance->MissionCompletePanel));
    EXPECT_EQ(PlayUI::Instance->MissionFailPanel->GetTransform().LocalScale().x, 1.0f);
  }
}

}  // namespace
}  // namespace game
