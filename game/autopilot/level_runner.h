#pragma once
// Plays levels to their outcome: selects the level and boat, loads "GamePlay"
// and runs frames until the game freezes on the complete or the fail panel.
// Whoever runs the frames steps the autopilot (or any other player) before each
// one; the headless driver, the tests and the benchmark all come through here.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

struct Replay;

struct LevelResult {
  enum class Outcome { Complete, Failed, Unfinished };

  int level = 0;
  Outcome outcome = Outcome::Unfinished;
  // Countdown seconds used when the outcome came, as the complete panel shows
  // them (the limit minus the seconds left).
  int timeUsed = 0;
  int timeLimit = 0;
  // Cash the level paid.
  int reward = 0;
  // Game time from the load to the freeze.
  double gameSeconds = 0;
  // Why the run gave up, for an unfinished level.
  std::string note;

  bool Completed() const { return outcome == Outcome::Complete; }
};

std::string ToString(LevelResult::Outcome outcome);

// Runs one frame; false once the game has asked to quit.
using FrameRunner = std::function<bool()>;

// Needs a started game (a frame run after StartGame). A level that neither
// completes nor fails within its limit plus `graceSeconds` of game time is
// left unfinished.
LevelResult PlayLevel(engine::Runtime& rt, int level, int boat, const FrameRunner& frame,
                      double graceSeconds = 60);

// Plays `replay` back in a started game (a frame run after StartGame), as fast
// as it goes: its level is loaded, then each recorded frame runs with its
// recorded time. Returns empty when the run ended as recorded with every state
// hash equal, else what differed first (or why it could not be played).
std::string PlayReplay(engine::Runtime& rt, const Replay& replay, const FrameRunner& frame);

// One line per level, a header and a total: level, outcome, time used, reward.
std::string ResultTable(const std::vector<LevelResult>& results);

}  // namespace game
