#pragma once
// Assists for players who need the game slower, longer or with fewer keys
// held, and the captions for the sounds that carry information. Every one is
// off by default, and with all off the game plays exactly as without them.
//
// They are kept in the preferences under keys of our own (PrefKeys::ASSIST_*,
// CAPTIONS), and may be set for one run on the command line; a replay being
// played back puts the assists it was recorded with in place of both, so that
// it plays back as it was played.
//
// - Game speed 100, 75 or 50 %: the game's time scale while a level runs (the
//   one Resume puts back). With it below 100 % the countdown follows game time,
//   so the level's limit holds in game time.
// - More time: the countdown starts at half as much again.
// - Automatic throttle, and a latch in place of holding sprint, the brake or
//   the throttle (engine/input/step_assists.h).
// A level completed with any assist on keeps its best time apart from the
// ones without (PrefKeys::AssistedBestTimeKey).
#include <array>
#include <optional>

#include "engine/input/step_assists.h"

namespace engine {
class Preferences;
class Runtime;
class Log;
}  // namespace engine

namespace game {

inline constexpr std::array<int, 3> kGameSpeeds{100, 75, 50};

struct Assists {
  int gameSpeed = 100;
  bool moreTime = false;
  bool autoThrottle = false;
  bool toggleSprint = false;
  bool toggleBrake = false;
  bool toggleThrottle = false;

  bool AnyOn() const { return *this != Assists{}; }
  float TimeScale() const { return float(gameSpeed) / 100.0f; }
  // The countdown keeps to game time only when game time runs slow.
  bool CountdownOnGameTime() const { return gameSpeed != 100; }
  // The seconds a level of `limit` seconds gives.
  int CountdownSeconds(int limit) const { return moreTime ? limit + limit / 2 : limit; }
  engine::StepAssists Step() const { return {toggleSprint, toggleBrake, toggleThrottle, autoThrottle}; }
  bool operator==(const Assists&) const = default;
};

bool IsGameSpeed(int percent);
// 100 -> 75 -> 50 -> 100.
int NextGameSpeed(int percent);

// What is stored; a stored speed that is not one of the three is logged,
// naming its key, and 100 stands.
Assists LoadAssists(const engine::Preferences& prefs, engine::Log* log = nullptr);
// Stores them and flushes, so the choice survives a crash.
void SaveAssists(engine::Preferences& prefs, const Assists& assists);
bool LoadCaptions(const engine::Preferences& prefs);
void SaveCaptions(engine::Preferences& prefs, bool on);

// The command line's choices for one run: what is set wins over what is stored.
struct RunAccess {
  std::optional<int> gameSpeed;
  bool moreTime = false;
  bool autoThrottle = false;
  bool captions = false;
};

// The run's choices and a replay's, kept as a service of the runtime.
class AccessOptions {
 public:
  static AccessOptions& Install(engine::Runtime& rt, const RunAccess& run);
  // Null before Install (a bare test runtime): every assist is off then.
  static AccessOptions* Find(engine::Runtime& rt);

  explicit AccessOptions(const RunAccess& run) : run_(run) {}
  // A replay played back: exactly these, whatever is stored; none ends it.
  void SetPlayback(std::optional<Assists> assists) { playback_ = assists; }
  const RunAccess& Run() const { return run_; }

  Assists Current(const engine::Preferences* prefs) const;
  bool Captions(const engine::Preferences* prefs) const;

 private:
  RunAccess run_;
  std::optional<Assists> playback_;
};

// The assists a level started now plays with, and whether captions show.
Assists CurrentAssists(engine::Runtime& rt);
bool CaptionsOn(engine::Runtime& rt);

}  // namespace game
