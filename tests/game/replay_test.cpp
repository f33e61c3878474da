// Replays: the file format and its faults, a level recorded by the autopilot
// and played back bit for bit, an edited step found at the first hash after
// it, the best time written in the reward's flush, the ghost that changes
// nothing, and the command line's answers to bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "game/core/assists.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "engine/ui/text.h"
#include "game/level_ui/play_ui.h"
#include "game/replay/build_identity.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_system.h"
#include "game/scenes/game_runtime.h"
#include "support/game_binary.h"
#include "support/piloted_game.h"
#include "support/temp_dir.h"

namespace game {
namespace {

Replay Sample() {
  Replay r;
  r.build = std::string(BuildIdentity());
  r.levelHash = 0x1234567890abcdefull;
  r.boatHash = 42;
  r.level = 7;
  r.boat = 2;
  r.seed = 99;
  r.clock = {12.5, 13.25, 12.48, 0.0125, 1.0f};
  r.assists = {.gameSpeed = 75, .moreTime = true, .toggleSprint = true, .toggleThrottle = true};
  r.outcome = Replay::Outcome::Complete;
  r.timeUsedMs = 57340;
  r.frames = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.016667, 0.017001, 0.017001, 0.0};
  r.frames.insert(r.frames.end(), 40, 0.05);
  r.presses = {{0, "Canvas/TutorialPanel/SkipButton"}, {3, "Canvas/PauseButton"}, {3, "Canvas/X"}};
  r.signals = {{0, {0, false, false, true}}, {4, {1 << int(engine::Key::Pause), true, false, true}},
               {5, {0, false, true, false}}, {46, {0x7f, false, false, false}}};
  for (int i = 0; i < 130; ++i) {
    engine::StepAxes a;
    a.throttle = i < 40 ? 0.0f : 1.0f;
    a.steer = i % 7 == 0 ? -0.25f * float(i % 3) : 0.0f;
    a.move = {i > 100 ? 0.6f : 0.0f, i > 100 ? -0.8f : 0.0f};
    a.brake = i % 11 == 0;
    a.sprint = i > 50;
    a.jump = i == 77;
    r.steps.push_back(a);
  }
  r.hashes = {1, 2};
  for (int i = 0; i < 26; ++i) r.poses.push_back({i % 2 == 0, i > 3, float(i), -float(i), 90.0f, 1, 2, -45.0f});
  r.finalHash = 0xfeedull;
  return r;
}

TEST(ReplayFile, RoundTripsExactly) {
  const Replay r = Sample();
  const std::string bytes = WriteReplay(r);
  Replay back;
  ASSERT_EQ(ReadReplay(bytes, back), "");
  EXPECT_EQ(back, r);
}

TEST(ReplayFile, EveryTruncationAndEveryFlippedByteIsNamedNotTrusted) {
  const std::string bytes = WriteReplay(Sample());
  Replay out;
  for (std::size_t n = 0; n < bytes.size(); ++n)
    EXPECT_NE(ReadReplay(std::string_view(bytes).substr(0, n), out), "") << "cut at " << n;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string bad = bytes;
    bad[i] = char(bad[i] ^ 0x20);
    EXPECT_NE(ReadReplay(bad, out), "") << "byte " << i;
  }
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"\x89PNG\r\n\x1a\n0000000000000000", "not a replay"},
      {"RBREPLAY\x07" + std::string(40, '\0'), "format version 7"},
      // A file of the format before the keys' signals were kept.
      {"RBREPLAY\x02" + bytes.substr(9), "format version 2, this game reads version 3"},
      {bytes.substr(0, bytes.size() - 1) + char(bytes.back() ^ 1), "checksum"},
      {std::string(Replay::kMaxFileBytes + 1, 'R'), "too large"},
  };
  for (const auto& c : cases) {
    const std::string e = ReadReplay(c.bytes, out);
    EXPECT_NE(e.find(c.says), std::string::npos) << e;
  }
}

// A level the autopilot finishes soon: level 4 takes about 37 s of countdown.
constexpr int kLevel = 4;

std::string PlayBack(const Replay& replay) {
  testing_support::PilotedGame game(60);
  game.pilot.SetEnabled(false);
  return PlayReplay(game.Rt(), replay, [&] { return game.driver.RunFrames(1); });
}

TEST(Replay, AutopilotRunPlaysBackBitForBitAndAnEditedStepIsNamed) {
  Replay recorded;
  {
    // One runtime at a time: the recording game goes before the playbacks.
    testing_support::PilotedGame game(60);
    game.pilot.SetEnabled(true);
    // Paused for two seconds on the way: the presses are part of the run.
    int frames = 0;
    auto press = [&](const char* line) {
      std::istringstream in(line);
      std::string error;
      EXPECT_EQ(game.driver.Run(engine::ParseScenario(in), error), 0) << error;
    };
    ASSERT_TRUE(game.Play(kLevel, 1, [&] {
                      if (++frames == 1000) press("press OnPauseClick\n");
                      if (frames == 1120) press("press OnResumeClick\n");
                    }).Completed());
    recorded = *ReplaySystem::Find()->LastRecorded();
  }
  ASSERT_EQ(recorded.presses.size(), 2u);
  ASSERT_EQ(recorded.outcome, Replay::Outcome::Complete);
  ASSERT_GT(recorded.hashes.size(), 20u);
  EXPECT_EQ(PlayBack(recorded), "");

  // One step's input changed (at step 700 the rescuer is on foot, 14 s into
  // the level): the hash after step 720 differs, and the playback stops there.
  Replay edited = recorded;
  edited.steps[700].move = {-edited.steps[700].move.x, 1.0f};
  const std::string fault = PlayBack(edited);
  EXPECT_NE(fault.find("differs from the recorded one at step 720 "), std::string::npos) << fault;

  Replay otherLevel = recorded;
  otherLevel.levelHash ^= 1;
  EXPECT_NE(PlayBack(otherLevel).find("level 4 has changed"), std::string::npos);
  Replay otherBoat = recorded;
  otherBoat.boatHash ^= 1;
  EXPECT_NE(PlayBack(otherBoat).find("boat 1 steers differently"), std::string::npos);
}

bool PausePanelOn() {
  const PlayUI* ui = PlayUI::Instance;
  return ui && ui->MissionPausePanel.Get() && ui->MissionPausePanel.Get()->ActiveSelf();
}

// Paused and resumed by every means a player has, headless: each run plays
// back with every state hash equal. Pauses that press no button (a lost
// focus, a pulled pad) and presses made inside a frame (the P key, the pad's
// Start, Enter on a focused Resume) come back from the replay's signals.
TEST(Replay, ARunPausedByAnyMeansPlaysBackWithEveryStateHashEqual) {
  const struct {
    const char* kind;
    const char* first;  // at the level's start
    const char* pause;
    const char* resume;
  } kinds[] = {
      {"the P key", "", "key p\n", "key p\n"},
      {"the pad's Start", "pad connect\n", "pad start 1\nframes 1\npad start 0\n", "pad start 1\nframes 1\npad start 0\n"},
      {"the focus lost and gained", "", "focus lost\nwait 0.5\nfocus gained\n", "navigate down\nnavigate confirm\n"},
      {"a pad pulled and plugged back", "pad connect playstation\n", "pad disconnect\n",
       "pad connect\npad start 1\nframes 1\npad start 0\n"},
      {"the pause button clicked, Resume by the keys", "", "click PauseButton\n", "navigate up\nnavigate confirm\n"},
      {"the pad's confirm on Resume", "pad connect\n", "press OnPauseClick\n",
       "pad dpad-down 1\nframes 1\npad dpad-down 0\npad south 1\nframes 1\npad south 0\n"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    Replay recorded;
    bool paused = false;
    {
      testing_support::PilotedGame game(60);
      game.pilot.SetEnabled(true);
      auto run = [&](const char* lines) {
        std::istringstream in(lines);
        std::string error;
        EXPECT_EQ(game.driver.Run(engine::ParseScenario(in), error), 0) << error;
      };
      int frames = 0;
      ASSERT_TRUE(game.Play(kLevel, 1, [&] {
                        ++frames;
                        if (frames == 1) run(k.first);
                        if (frames == 1000) run(k.pause);
                        if (frames == 1050) paused = PausePanelOn();
                        if (frames == 1100) run(k.resume);
                      }).Completed());
      recorded = *ReplaySystem::Find()->LastRecorded();
    }
    EXPECT_TRUE(paused);
    EXPECT_FALSE(recorded.signals.empty());
    EXPECT_EQ(PlayBack(recorded), "");
  }
}

TEST(Replay, ARunLeftForARestartPlaysBackToWhereItWasLeft) {
  Replay left;
  {
    testing_support::PilotedGame game(60);
    game.pilot.SetEnabled(true);
    ASSERT_EQ(StartLevel(game.Rt(), kLevel, 2), "");
    game.driver.RunFrames(700);
    std::istringstream in("press OnPauseClick\npress OnRestartClick\nframes 3\n");
    std::string error;
    ASSERT_EQ(game.driver.Run(engine::ParseScenario(in), error), 0) << error;
    left = *ReplaySystem::Find()->LastRecorded();
    // The last run's file is written off the frame loop; quitting waits for
    // it, and it holds the whole of the run the quit ended (the restarted one).
    game.Rt().Shutdown();
    const Replay quit = *ReplaySystem::Find()->LastRecorded();
    EXPECT_LT(quit.steps.size(), left.steps.size());
    std::ifstream file(ReplaySystem::LastRunPath(game.harness.DataDir()), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, WriteReplay(quit));
  }
  EXPECT_EQ(left.outcome, Replay::Outcome::Unfinished);
  EXPECT_EQ(left.presses.size(), 2u);
  EXPECT_EQ(PlayBack(left), "");
}

TEST(Replay, ARunWithAssistsKeepsThemAndPlaysBackWithThemOnAStoreThatHasNone) {
  Replay recorded;
  {
    testing_support::PilotedGame game(60);
    game.pilot.SetEnabled(true);
    SaveAssists(Prefs(), {.gameSpeed = 75, .moreTime = true, .autoThrottle = true, .toggleSprint = true});
    ASSERT_TRUE(game.Play(2, 1).Completed());
    recorded = *ReplaySystem::Find()->LastRecorded();
  }
  EXPECT_EQ(recorded.assists, (Assists{.gameSpeed = 75, .moreTime = true, .autoThrottle = true, .toggleSprint = true}));
  // The playback's fresh data folder holds no assists: the replay's are the ones played with.
  EXPECT_EQ(PlayBack(recorded), "");
  // Played without them it goes elsewhere at once.
  Replay without = recorded;
  without.assists = {};
  EXPECT_NE(PlayBack(without), "");
}

TEST(Replay, BestTimeJoinsTheRewardsFlushAndTheGhostChangesNothing) {
  testing_support::PilotedGame game(60);
  game.pilot.SetEnabled(true);
  ASSERT_TRUE(game.Play(kLevel, 1).Completed());
  const std::string key = "rb.best.Level4.Boat1";
  // The keys set since the last flush are what the next flush makes durable.
  bool together = false;
  std::set<std::string> pending;
  for (const engine::Json& e : game.harness.Events()) {
    if (e["type"] == "pref_set") pending.insert(e["key"].get<std::string>());
    if (e["type"] != "pref_flush") continue;
    if (pending.count(key)) {
      EXPECT_TRUE(pending.count("FreeCash")) << "the best time was flushed without the reward";
      together = true;
    }
    pending.clear();
  }
  EXPECT_TRUE(together);
  const PlayUI* ui = PlayUI::Instance;
  ASSERT_TRUE(ui && ui->IsNewBest);
  const int best = Prefs().GetInt(key, 0);
  EXPECT_EQ(best, ui->TimeUsedMs);
  EXPECT_EQ(ui->BestTimeText->GetText().rfind("New best", 0), 0u) << ui->BestTimeText->GetText();
  const Replay first = *ReplaySystem::Find()->LastRecorded();
  EXPECT_TRUE(std::filesystem::exists(ReplaySystem::BestRunPath(game.harness.DataDir(), kLevel, 1)));

  // Played back where that best run is kept, beside its own ghost: the world
  // goes exactly as it went without one.
  game.pilot.SetEnabled(false);
  EXPECT_EQ(PlayReplay(game.Rt(), first, [&] { return game.driver.RunFrames(1); }), "");
  EXPECT_NE(game.Rt().Find("Ghost/GhostBoat"), nullptr);

  // A run slower than the record leaves it and shows the gap.
  Prefs().SetInt(key, 1000);
  game.pilot.SetEnabled(true);
  ASSERT_TRUE(game.Play(kLevel, 1).Completed());
  EXPECT_FALSE(PlayUI::Instance->IsNewBest);
  EXPECT_EQ(Prefs().GetInt(key, 0), 1000);
  EXPECT_EQ(PlayUI::Instance->BestTimeText->GetText().rfind("Best 1.00 Sec, this run +", 0), 0u)
      << PlayUI::Instance->BestTimeText->GetText();
}

TEST(Replay, ADamagedOrForeignBestRunIsNamedAndSkipped) {
  Replay otherLevel = Sample();
  otherLevel.level = kLevel + 1;
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {
      {"not a replay at all", "skipped: not a replay"},
      {WriteReplay(Sample()).substr(0, 100), "skipped: damaged"},
      {WriteReplay(otherLevel), "skipped: it is a run of another level or boat"},
      // A link that leads back to itself is no absent best run.
      {"", "skipped: Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    testing_support::PilotedGame game(60);
    game.pilot.SetEnabled(false);
    const auto path = ReplaySystem::BestRunPath(game.harness.DataDir(), kLevel, 1);
    std::filesystem::create_directories(path.parent_path());
    if (c.bytes.empty()) std::filesystem::create_symlink(path.filename(), path);
    else std::ofstream(path, std::ios::binary) << c.bytes;
    ASSERT_EQ(StartLevel(game.Rt(), kLevel, 1), "");
    game.driver.RunFrames(5);
    EXPECT_EQ(game.Rt().Find("Ghost"), nullptr) << c.says;
    bool named = false;
    for (const std::string& line : game.harness.LogTexts())
      named = named || (line.find("replays/Level04-Boat1-best.rbr " + std::string(c.says)) != std::string::npos);
    EXPECT_TRUE(named) << c.says;
  }
}

TEST(ReplayCommandLine, BadFilesExitTwoNamingTheFault) {
  testing_support::TempDir dir;
  Replay foreignBuild = Sample();
  foreignBuild.build = "0123456789abcdef";
  const std::string good = WriteReplay(Sample());
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"truncated.rbr", good.substr(0, good.size() / 2), "is damaged"},
      {"foreign.rbr", "<svg xmlns='http://www.w3.org/2000/svg'/>", "not a replay"},
      {"empty.rbr", "", "not a replay"},
      {"build.rbr", WriteReplay(foreignBuild), "another build of the game (0123456789abcdef"},
      {"level.rbr", good, "level 7 has changed"},
      {"huge.rbr", good + std::string(Replay::kMaxFileBytes, '\0'), "more than"},
  };
  for (const auto& c : cases) {
    const auto path = dir.Path() / c.name;
    std::ofstream(path, std::ios::binary) << c.bytes;
    const auto run = testing_support::RunGameBinary(dir.Path(), "--replay " + path.string() + " --events /dev/null");
    EXPECT_EQ(run.status, 2) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.name), std::string::npos) << run.errors;
  }
  const auto missing = testing_support::RunGameBinary(dir.Path(), "--replay " + (dir.Path() / "none.rbr").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("none.rbr"), std::string::npos);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A --record that cannot be written is found before anything is played, as a
// failed screenshot is: exit 1 and the file named.
TEST(ReplayCommandLine, ARecordThatCannotBeWrittenFailsAtTheStart) {
  testing_support::TempDir dir;
  std::ofstream(dir.Path() / "plain") << "x";
  std::filesystem::create_directory(dir.Path() / "folder");
  const std::string places[] = {(dir.Path() / "folder").string(), (dir.Path() / "plain" / "x.rbr").string(),
                                "/proc/self/x.rbr", (dir.Path() / (std::string(300, 'n') + ".rbr")).string()};
  for (const std::string& place : places) {
    const auto run = testing_support::RunGameBinary(dir.Path(), "--record " + place + " --level 1 --autoplay");
    EXPECT_EQ(run.status, 1) << place << ": " << run.errors;
    EXPECT_NE(run.errors.find("--record: cannot write " + place + ": "), std::string::npos) << run.errors;
    EXPECT_TRUE(run.Of("level_loaded").empty() && run.Of("scene").empty()) << "nothing was played";
  }
}

// What a kill between a replay's temporary file and its rename left goes at
// the next start; a running game's own and anything else stay.
TEST(Replay, TemporaryFilesOfInterruptedWritesGoAtTheNextStart) {
  testing_support::TempDir dir;
  const auto replays = dir.Path() / "replays";
  std::filesystem::create_directories(replays);
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string gone[] = {"last.rbr.tmp-" + std::to_string(ended) + "-0",
                              "Level04-Boat1-best.rbr.tmp-" + std::to_string(ended) + "-3"};
  const std::string kept[] = {"last.rbr.tmp-" + std::to_string(getppid()) + "-0", "last.rbr.tmp-notes"};
  for (const auto* names : {&gone, &kept})
    for (const std::string& name : *names) {
      std::ofstream(replays / name) << "half a replay";
      std::filesystem::last_write_time(replays / name, old);
    }
  testing_support::GameHarness harness({}, dir.Path());
  for (const std::string& name : gone) EXPECT_FALSE(std::filesystem::exists(replays / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(replays / name)) << name;
  bool said = false;
  for (const std::string& line : harness.LogTexts())
    said = said || line == "removed 2 temporary files (26 bytes) that interrupted writes left in '" + replays.string() + "'";
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace game
