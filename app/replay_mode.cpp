/*
 * Plays a recorded run back without a window, and holds the steps that windowed playback shares
 * with it. Control goes from reading the replay, to pointing the setup at a new scratch folder, to
 * starting the game there and asking whether the replay still fits, to running frames and printing
 * a verdict. The ReplayPlayback must outlive the runtime, because destroying it deletes the folder
 * the game was started on.
 */
#include "app/replay_mode.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/platform/file_system.h"
#include "game/autopilot/level_runner.h"
#include "game/core/app_identity.h"
#include "game/replay/replay_system.h"

namespace app {

std::string LoadReplay(const std::string& path, game::Replay& out) {
  const std::string shown = "replay " + engine::Quoted(path, engine::kPathChars);
  // The size limit is passed to the read itself, so the parser gets no text when the read fails.
  auto text = engine::ReadFileText(path, game::Replay::kMaxFileBytes);
  if (!text) return "cannot read " + shown + ": " + text.reason;
  if (std::string e = game::ReadReplay(*text.value, out); !e.empty()) return shown + " is " + e;
  return "";
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "rescue-boat-replay-XXXXXX").string();
  // mkdtemp overwrites the X's in the pattern's own buffer and returns null on failure, which
  // leaves path_ empty. Callers test for that instead of catching an exception.
  if (char* made = mkdtemp(pattern.data())) path_ = made;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The empty test skips a folder that was not made. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// An empty fault selects the success line; any other text is printed in its place and the counts
// are left out. Both forms are cut to fit the 512-byte buffer.
std::string ReplayVerdict(const std::string& path, const game::Replay& r, const std::string& fault,
                          long long steps, std::size_t hashes) {
  char line[512];
  const std::string shown = "replay " + engine::Quoted(path, engine::kPathChars);
  if (!fault.empty()) {
    std::snprintf(line, sizeof line, "%s, level %d with boat %d: %s\n", shown.c_str(), r.level, r.boat,
                  fault.c_str());
    return line;
  }
  // The time appears only for a completed run and is cut, not rounded, to tenths: 83456 ms gives
  // 83 and 456 / 100 = 4, so "83.4 s".
  std::snprintf(line, sizeof line,
                "%s, level %d with boat %d: %s%s as recorded, %lld steps, %zu state hashes and the final one equal\n",
                shown.c_str(), r.level, r.boat, std::string(game::ToString(r.outcome)).c_str(),
                r.outcome == game::Replay::Outcome::Complete
                    ? (" in " + std::to_string(r.timeUsedMs / 1000) + "." + std::to_string(r.timeUsedMs % 1000 / 100) +
                       " s")
                          .c_str()
                    : "",
                steps, hashes);
  return line;
}

bool PrepareReplay(const AppOptions& o, game::RunSetup& setup, ReplayPlayback& out) {
  if (std::string e = LoadReplay(o.replayPath, out.replay); !e.empty()) {
    std::fprintf(stderr, "rescue-boat: %s\n", e.c_str());
    return false;
  }
  // The folder is made only after the replay has loaded, so a bad file leaves nothing to clean up.
  out.scratch.emplace();
  if (out.scratch->Path().empty()) {
    std::fprintf(stderr, "rescue-boat: cannot make a scratch folder to play the replay in\n");
    return false;
  }
  setup.dataDir = out.scratch->Path();
  return true;
}

game::ReplaySystem* StartForReplay(engine::Runtime& rt, const game::RunSetup& setup, const AppOptions& o,
                                   const game::Replay& replay) {
  game::StartGame(rt, setup);
  // The lookup and the refusal test come after StartGame because they ask the running game. The
  // pointer is used without a null test, so StartGame must have registered the system.
  game::ReplaySystem& replays = *game::ReplaySystem::Find();
  if (std::string why = replays.Refusal(replay); !why.empty()) {
    std::fprintf(stderr, "rescue-boat: replay %s is refused: %s\n",
                 engine::Quoted(o.replayPath, engine::kPathChars).c_str(), why.c_str());
    rt.Shutdown();
    return nullptr;
  }
  return &replays;
}

int RunReplayHeadless(const AppOptions& o, game::RunSetup setup) {
  ReplayPlayback playback;
  if (!PrepareReplay(o, setup, playback)) return 2;
  const game::Replay& replay = playback.replay;
  std::FILE* out = stdout;
  // A path of "-" keeps events on standard output; messages and the verdict go to standard error,
  // so the two streams do not mix.
  if (o.eventsPath != "-") {
    out = std::fopen(o.eventsPath.c_str(), "w");
    if (!out) {
      std::fprintf(stderr, "rescue-boat: cannot write events to %s\n",
                   engine::Quoted(o.eventsPath, engine::kPathChars).c_str());
      return 2;
    }
  }
  int status = 0;
  {
    engine::Runtime rt;
    engine::EventWriter writer(out, "standard output", game::AppIdentity::kProgram);
    // Subscribing before the game starts lets the writer receive events sent during startup. The
    // replace handler substitutes invalid UTF-8, where the default one would throw.
    rt.GetEvents().Subscribe([&writer](const engine::Json& e) {
      writer.Write(e.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
    });
    game::ReplaySystem* found = StartForReplay(rt, setup, o, replay);
    if (!found) {
      if (out != stdout) std::fclose(out);
      return 2;
    }
    game::ReplaySystem& replays = *found;
    engine::HeadlessDriver driver(rt, 60);
    // One frame runs before playback because the game state starts on the first frame.
    driver.RunFrames(1);
    const std::string fault = game::PlayReplay(rt, replay, [&driver] { return driver.RunFrames(1); });
    // The counts are read from the replay system, so the verdict is printed before Shutdown.
    std::fputs(ReplayVerdict(o.replayPath, replay, fault, replays.StepsPlayed(), replays.HashesChecked()).c_str(),
               stderr);
    status = fault.empty() ? 0 : 1;
    rt.Shutdown();
  }
  if (out != stdout) std::fclose(out);
  return status;
}

}  // namespace app
