// A new best time and its run, killed or quit at every moment from the
// completion to the freeze: the best time is stored in the reward's flush at
// the completion, the run's file only when play freezes two seconds later. At
// the next start the ghost races the run of the best time stored, or none and
// the file is named; never a slower run than the record.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/file_system.h"
#include "engine/prefs/preferences.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_system.h"
#include "support/piloted_game.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::PilotedGame;
using testing_support::TempDir;

constexpr int kLevel = 4;
constexpr double kFps = 20;
const char* const kBestKey = "rb.best.Level4.Boat1";
// The record the run beats: the autopilot's own run made this much slower.
constexpr int kSlowerByMs = 5000;

fs::path BestFile(const fs::path& dir) { return ReplaySystem::BestRunPath(dir, kLevel, 1); }

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// A data folder whose record, and the file of its run, agree on a time the
// autopilot beats.
int MakeOldBest(const fs::path& dir) {
  {
    PilotedGame game(kFps, dir);
    game.pilot.SetEnabled(true);
    EXPECT_TRUE(game.Play(kLevel, 1).Completed());
  }
  Replay run;
  auto bytes = engine::ReadFileText(BestFile(dir), Replay::kMaxFileBytes);
  EXPECT_TRUE(bytes) << bytes.error;
  if (!bytes) return 0;
  EXPECT_EQ(ReadReplay(*bytes.value, run), "");
  run.timeUsedMs += kSlowerByMs;
  EXPECT_EQ(engine::WriteFileAtomic(BestFile(dir), WriteReplay(run)), "");
  engine::Runtime rt;
  engine::Preferences::Open(dir / "prefs.sqlite3", rt.GetLog(), nullptr)->SetInt(kBestKey, run.timeUsedMs);
  return run.timeUsedMs;
}

enum class End { Kill, Quit };

// Plays the level in a child that, from the completion on, ends at its
// `endAt`-th moment: each frame's end, and for a kill each preference write
// and flush too. With none it plays on to the freeze and
// reports how many moments there were through its exit status.
int RunEnded(const fs::path& dir, End how, int endAt) {
  pid_t child = fork();
  if (child == 0) {
    {
      PilotedGame game(kFps, dir);
      game.pilot.SetEnabled(true);
      bool completed = false;
      int seen = 0;
      auto moment = [&](bool frameEnd) {
        if (!completed) return;
        ++seen;
        if (seen != endAt) return;
        if (how == End::Kill) std::raise(SIGKILL);
        if (frameEnd) game.Rt().RequestQuit();
      };
      game.Rt().GetEvents().Subscribe([&](const engine::Json& e) {
        const std::string type = e.value("type", "");
        if (type == "log" && e.value("text", "") == "complete") completed = true;
        if (how == End::Kill && (type == "pref_set" || type == "pref_flush")) moment(false);
      });
      game.Play(kLevel, 1, [&] { moment(true); });
      if (endAt == 0) _exit(seen);
    }
    // A quit leaves through the game's own teardown above.
    _exit(how == End::Quit ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Found {
  int stored = 0;                   // the best time in the store
  std::optional<int> fileMs;        // the time of the run in the best file
  bool ghost = false;               // the next start races a ghost
  bool named = false;               // ... or names the file it skips
};

Found Inspect(const fs::path& dir) {
  Found f;
  {
    engine::Runtime rt;
    f.stored = engine::Preferences::Open(dir / "prefs.sqlite3", rt.GetLog(), nullptr)->GetInt(kBestKey, 0);
  }
  if (auto bytes = engine::ReadFileText(BestFile(dir), Replay::kMaxFileBytes)) {
    Replay run;
    if (ReadReplay(*bytes.value, run).empty()) f.fileMs = run.timeUsedMs;
  }
  PilotedGame game(kFps, dir);
  game.pilot.SetEnabled(false);
  EXPECT_EQ(StartLevel(game.Rt(), kLevel, 1), "");
  game.driver.RunFrames(5);
  f.ghost = game.Rt().Find("Ghost/GhostBoat") != nullptr;
  for (const std::string& line : game.harness.LogTexts())
    f.named = f.named || line.find("replays/Level04-Boat1-best.rbr skipped: it holds a run of") != std::string::npos;
  return f;
}

void EveryMoment(End how) {
  TempDir seed;
  const int oldBest = MakeOldBest(seed.Path());
  ASSERT_GT(oldBest, kSlowerByMs);
  int moments = 0;
  int newBest = 0;
  {
    TempDir dir;
    CopyFolder(seed.Path(), dir.Path());
    moments = RunEnded(dir.Path(), how, 0);
    const Found whole = Inspect(dir.Path());
    newBest = whole.stored;
    ASSERT_LT(newBest, oldBest) << "the run sets a new best";
    EXPECT_EQ(whole.fileMs, newBest);
    EXPECT_TRUE(whole.ghost);
  }
  ASSERT_GT(moments, 20) << "the completion's flush, the two seconds after it and the freeze";
  // What each end left, once per kind: the store, the file and what the next start did.
  std::map<std::pair<int, int>, int> kinds;
  for (int endAt = 1; endAt <= moments; ++endAt) {
    SCOPED_TRACE("ended at moment " + std::to_string(endAt) + " of " + std::to_string(moments));
    TempDir dir;
    CopyFolder(seed.Path(), dir.Path());
    RunEnded(dir.Path(), how, endAt);
    const Found f = Inspect(dir.Path());
    ASSERT_TRUE(f.fileMs.has_value()) << "a best run's file is always there, old or new";
    EXPECT_TRUE(f.stored == oldBest || f.stored == newBest) << f.stored;
    EXPECT_TRUE(*f.fileMs == oldBest || *f.fileMs == newBest) << *f.fileMs;
    if (f.ghost) {
      EXPECT_EQ(*f.fileMs, f.stored) << "the ghost races the run of the record, not another";
    } else {
      EXPECT_NE(*f.fileMs, f.stored) << "a run that is the record is raced";
      EXPECT_TRUE(f.named) << "a best file that is not the record's run is named";
    }
    ++kinds[{f.stored, *f.fileMs}];
  }
  EXPECT_GT(kinds[std::make_pair(newBest, oldBest)], 0) << "some moments fall between the best time's flush and its file";
}

TEST(BestRunKill, KilledAtEveryMomentFromTheCompletionToTheFreeze) { EveryMoment(End::Kill); }

TEST(BestRunKill, QuitAtEveryFrameFromTheCompletionToTheFreeze) { EveryMoment(End::Quit); }

}  // namespace
}  // namespace game
