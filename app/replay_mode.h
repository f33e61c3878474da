#pragma once
// --replay FILE: a replay played back, headless as fast as it goes or in the
// window to be watched. Either way the game runs on a scratch data folder, so
// that a replayed reward never reaches the player's saved progress.
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/core/runtime.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_system.h"
#include "game/scenes/game_runtime.h"

namespace app {

// Reads and checks the file; returns an error text naming the file, or empty.
std::string LoadReplay(const std::string& path, game::Replay& out);

// A scratch data folder, removed when it goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The replay read and the scratch folder it plays in. PrepareReplay fills it and
// points the setup at the folder; false, with the reason on standard error, when
// either cannot be had (the caller exits with status 2).
struct ReplayPlayback {
  game::Replay replay;
  std::optional<ScratchFolder> scratch;
};
bool PrepareReplay(const AppOptions& o, game::RunSetup& setup, ReplayPlayback& out);

// Starts the game to play the replay in; null, with the refusal on standard
// error and the runtime shut down, when the game no longer matches the replay.
game::ReplaySystem* StartForReplay(engine::Runtime& rt, const game::RunSetup& setup, const AppOptions& o,
                                   const game::Replay& replay);

// Exit status: 0 when the run ended as recorded with every state hash equal,
// 1 when it did not, 2 for a file that is bad or no longer matches the game.
int RunReplayHeadless(const AppOptions& o, game::RunSetup setup);

// One line for standard error: what the playback found.
std::string ReplayVerdict(const std::string& path, const game::Replay& replay, const std::string& fault,
                          long long steps, std::size_t hashes);

}  // namespace app
