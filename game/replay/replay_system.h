#pragma once
// Keeps and plays replays. Installed with the game's services, it watches the
// scene loads: every time "GamePlay" comes up it records the level (the real
// time of each frame, the presses before each frame, the signals of the keys,
// the pads and the window in each frame, the step axes at each
// fixed step, a state hash every Replay::kHashEvery steps, the poses for a
// ghost) until the level freezes on its outcome, the scene is left or the game
// quits. The run is then kept in the data folder as replays/last.rbr and, when
// it set a new best time, as replays/LevelNN-BoatM-best.rbr; a record path
// (--record) gets a copy too.
//
// In playback (Play) it plays a replay instead: when "GamePlay" comes up it puts
// the clock and the seed back where the run had them, and from then on the
// front end asks it for each frame's real time (NextFrame) and lets it press
// the recorded buttons and put back the recorded signals of the keys, the
// pads and the window before each frame (BeforeFrame); each step's axes come
// from the replay, and each state hash is compared with the recorded one. The
// first difference stops the playback and names the step.
//
// Where the play scene has a best run of its level and boat, and the setting
// allows (PrefKeys::GHOST), its boat and rescuer are drawn as a ghost
// (ghost.h). A best file that is damaged, of another level, or not the run of
// the best time stored (a kill between the completion's flush and the freeze
// leaves the old run beside a new time) is named in a warning and skipped:
// the ghost never races a slower run than the record.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/system.h"
#include "game/replay/replay_file.h"

namespace engine {
class Runtime;
class Button;
struct BoatTuning;
}  // namespace engine

namespace game {

class LastRunWriter;

class ReplaySystem : public engine::System {
 public:
  struct Settings {
    // The folder holding levels/; the level files' content is hashed from it.
    std::filesystem::path assetsDir;
    // Where the best and last runs are kept; empty keeps none.
    std::filesystem::path dataDir;
    // Also write each finished run here.
    std::filesystem::path recordPath;
    // A hash of how boat 1..3 steers (its tuning), kept in each replay; none
    // leaves it 0.
    std::function<std::uint64_t(int boat)> boatHash;
  };

  // The file names in the data folder.
  static std::filesystem::path LastRunPath(const std::filesystem::path& dataDir);
  static std::filesystem::path BestRunPath(const std::filesystem::path& dataDir, int level, int boat);

  static ReplaySystem& Install(engine::Runtime& rt, Settings settings);
  static ReplaySystem* Find();

  explicit ReplaySystem(engine::Runtime& rt, Settings settings);
  ~ReplaySystem() override;

  void SetRecordPath(std::filesystem::path path) { settings_.recordPath = std::move(path); }

  // Why a replay cannot be played in this game as it is now (another build,
  // a changed level file, a boat that steers differently), or empty.
  std::string Refusal(const Replay& replay) const;
  // Plays `replay` in the next play scene instead of recording it.
  void Play(Replay replay);

  // Playback, frame by frame, once the play scene is up (PlaybackStarted):
  // the presses of the coming frame, then its real time.
  bool PlaybackStarted() const { return mode_ == Mode::Playing; }
  bool PlaybackEnded() const { return mode_ == Mode::Played; }
  void BeforeFrame();
  double NextFrame() const { return FrameAhead(0); }
  // The real time of the recorded frame `ahead` frames after the next one.
  double FrameAhead(std::int64_t ahead) const;
  std::int64_t FramesLeft() const;
  // After the end: empty when every state hash and the outcome matched,
  // else what differed first.
  const std::string& PlaybackFault() const { return fault_; }
  std::int64_t StepsPlayed() const { return step_; }
  std::size_t HashesChecked() const { return hashesChecked_; }
  const Replay& Playing() const { return replay_; }

  // The last run recorded, as it was kept.
  const std::optional<Replay>& LastRecorded() const { return last_; }

  // The state the replay's hashes are made of: the physics world bit for bit
  // and what the interface counts (countdown, rescues, the outcome).
  static std::uint64_t StateHash(engine::Runtime& rt);
  // The content hash of a level file; 0 when it cannot be read.
  std::uint64_t LevelHash(int level) const;
  // Settings::boatHash of the boat, or 0.
  std::uint64_t BoatHash(int boat) const { return settings_.boatHash ? settings_.boatHash(boat) : 0; }
  // A hash of a boat's tuning, as the game's Settings::boatHash gives it.
  static std::uint64_t TuningHash(const engine::BoatTuning& tuning);

  void EarlyUpdate() override;
  void LateUpdate() override;
  void OnQuit() override;

 private:
  enum class Mode { Idle, Recording, Armed, Playing, Played };

  void SceneLoaded(const std::string& name);
  void BeginRecording();
  void FinishRecording(Replay::Outcome outcome);
  void Keep(const Replay& replay, bool newBest);
  void Step(engine::StepAxes& axes);
  void Pressed(engine::Button& button);
  void Diverged(std::string fault);
  void EndPlayback();
  void SpawnGhost();
  // Why a best run's file is not the run of the best time stored, or empty.
  std::string NotTheStoredBest(const Replay& best) const;
  ReplayPose Pose() const;

  engine::Runtime& rt_;
  Settings settings_;
  int listener_ = -1;
  Mode mode_ = Mode::Idle;
  Replay replay_;
  std::optional<Replay> last_;
  std::int64_t frame_ = 0;  // frames begun since the play scene came up
  std::int64_t step_ = 0;   // steps begun since then
  std::vector<std::string> pendingPresses_;
  std::size_t nextPress_ = 0;
  std::size_t nextSignal_ = 0;
  // The signals of the frame before (recording), or of this one (playback).
  engine::InputSignals signalsNow_;
  std::size_t hashesChecked_ = 0;
  std::string fault_;
  // The state at the end of the frame that leaves the play scene, before the
  // next scene is built over it.
  std::optional<std::uint64_t> leavingHash_;
  // The last run's file is written off the frame loop; see replay_system.cpp.
  std::unique_ptr<LastRunWriter> lastRunWriter_;
  void ReportWriteFaults();
};

}  // namespace game
