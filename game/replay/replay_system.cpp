#include "game/replay/replay_system.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/controllers/vehicle_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/file_system.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "game/core/assists.h"
#include "game/core/best_times.h"
#include "game/core/data_provider.h"
#include "game/core/game_manager.h"
#include "game/core/play_state.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/level/level_content.h"
#include "game/level/level_manager.h"
#include "game/level_ui/play_ui.h"
#include "game/replay/build_identity.h"
#include "game/replay/ghost.h"

namespace game {

namespace {

// Feeds the raw bytes of the value to the hash, so 0.0 and -0.0 count as different. Use it with
// plain types without padding, whose bytes are all set by the value.
template <class T>
std::uint64_t Mix(std::uint64_t h, const T& v) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  return Fnv1a(std::string_view(reinterpret_cast<const char*>(bytes), sizeof(T)), h);
}

// Cuts the seconds to six characters: step 125 at 50 steps per second reads as 2.5000 s.
std::string StepName(std::int64_t step, std::int64_t frame) {
  return "step " + std::to_string(step) + " (frame " + std::to_string(frame) + ", " +
         std::to_string(double(step) / Replay::kStepsPerSecond).substr(0, 6) + " s of play)";
}

// Means something only once the game has ended, which both uses in LateUpdate check first: a
// missing UI or a hidden panel counts as Failed, not as Unfinished.
Replay::Outcome OutcomeNow() {
  PlayUI* ui = PlayUI::Instance;
  return ui && IsActive(ui->MissionCompletePanel) ? Replay::Outcome::Complete : Replay::Outcome::Failed;
}

}  // namespace

std::filesystem::path ReplaySystem::LastRunPath(const std::filesystem::path& dataDir) {
  return dataDir / "replays" / "last.rbr";
}

// Level 3 with boat 2 gives Level03-Boat2-best.rbr, so every pair of level and boat keeps a best
// run of its own.
std::filesystem::path ReplaySystem::BestRunPath(const std::filesystem::path& dataDir, int level, int boat) {
  char name[48];
  std::snprintf(name, sizeof name, "Level%02d-Boat%d-best.rbr", level, boat);
  return dataDir / "replays" / name;
}

ReplaySystem& ReplaySystem::Install(engine::Runtime& rt, Settings settings) {
  return rt.AddService(std::make_unique<ReplaySystem>(rt, std::move(settings)));
}

// Null when there is no current runtime or no replay system was installed in it.
ReplaySystem* ReplaySystem::Find() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<ReplaySystem>() : nullptr;
}

// The last run's replay is rewritten at the end of every level, and its two
// syncs (the file, then the folder holding the rename) were the longest waits
// of a level change on a busy disk. They happen here on one writer thread, in
// the same order and with the same atomic replace, so the file on disk is
// always one whole run: the previous one until the new one is synced and
// renamed over it, as before; only the moment it lands moves a little later.
// A run that ends while the one before still waits to be written takes its
// place in the queue (it would be overwritten at once anyway). Quitting waits
// for the writer, so a clean exit leaves the file exactly as durable as before.
// A best run stays written on the frame loop: the next play of its level reads
// it back for the ghost.
class LastRunWriter {
 public:
  LastRunWriter() = default;
  LastRunWriter(const LastRunWriter&) = delete;
  LastRunWriter& operator=(const LastRunWriter&) = delete;

  // Raises stop_ under the lock so that the writer cannot miss it between testing its condition
  // and going to sleep. Run looks at pending_ before it gives up, so a job still queued is written
  // before the join returns.
  ~LastRunWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Returns without waiting for the disk. The thread starts with the first job, so a session that
  // finishes no run never has one.
  void Write(std::filesystem::path path, std::string shown, std::string bytes) {
    {
      std::lock_guard lock(mutex_);
      pending_ = Job{std::move(path), std::move(shown), std::move(bytes)};
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void Drain() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: Run empties pending_ before it starts writing, so an empty queue
    // alone could mean a file half way to the disk.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
  }

  // Asked every frame: the lock is taken only once the writer has a fault to tell.
  std::vector<std::string> TakeFaults() {
    if (!hasFaults_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that guards the list, so a fault added afterwards raises the
    // flag again and is not lost.
    hasFaults_.store(false, std::memory_order_relaxed);
    return std::exchange(faults_, {});
  }

 private:
  struct Job {
    std::filesystem::path path;
    std::string shown;
    std::string bytes;
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // The condition is tested again after each wake and before the first sleep, so a job queued
      // before the thread got here is found without a notification.
      wake_.wait(lock, [this] { return stop_ || pending_; });
      if (!pending_) return;  // stopping, and nothing left to write
      Job job = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      // The disk work runs unlocked, on a job moved out of the queue, so that Write on the frame
      // loop never waits for a sync.
      lock.unlock();
      std::error_code ec;
      // The error code form does not throw for a folder that cannot be made; an exception leaving
      // this thread would end the program. The fault that gets told is the one from the write
      // itself.
      std::filesystem::create_directories(job.path.parent_path(), ec);
      std::string fault = engine::WriteFileAtomic(job.path, std::string_view(job.bytes));
      lock.lock();
      busy_ = false;
      if (!fault.empty()) {
        faults_.push_back("replay: cannot keep " + job.shown + ": " + fault);
        hasFaults_.store(true, std::memory_order_release);
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<std::string> faults_;
  std::atomic<bool> hasFaults_{false};
  std::thread thread_;
};

// The step filter is set only if the Input service already exists, so Input has to be added to the
// runtime before this system.
ReplaySystem::ReplaySystem(engine::Runtime& rt, Settings settings) : rt_(rt), settings_(std::move(settings)) {
  listener_ = rt_.GetEvents().Subscribe([this](const engine::Json& e) {
    if (e.value("type", "") == "scene") SceneLoaded(e.value("name", ""));
  });
  auto& presses = rt_.AddService(std::make_unique<engine::ButtonPresses>());
  presses.observer = [this](engine::Button& b) { Pressed(b); };
  if (auto* input = rt_.FindService<engine::Input>())
    input->SetStepFilter([this](engine::StepAxes& axes) { Step(axes); });
}

ReplaySystem::~ReplaySystem() {
  lastRunWriter_.reset();  // a clean end waits for the last run's file
  rt_.GetEvents().Unsubscribe(listener_);
}

// The writer thread leaves its faults in a list, and they reach the log here, on the thread that
// runs the frames.
void ReplaySystem::ReportWriteFaults() {
  if (!lastRunWriter_) return;
  for (const std::string& fault : lastRunWriter_->TakeFaults()) rt_.GetLog().Warning(fault);
}

// Hashes the file's text, not the parsed level, so even a change of spacing makes older replays
// refused. A file that cannot be read gives 0.
std::uint64_t ReplaySystem::LevelHash(int level) const {
  const auto text = engine::ReadFileText(settings_.assetsDir / "levels" / LevelFileName(level), LevelLimits::kFileBytes);
  return text ? Fnv1a(*text.value) : 0;
}

// The order of the fields is part of the result: adding, dropping or moving one changes the hash
// of every boat, and replays recorded earlier are refused.
std::uint64_t ReplaySystem::TuningHash(const engine::BoatTuning& t) {
  std::uint64_t h = 14695981039346656037ull;
  for (float f : {t.maxSpeed, t.acceleration, t.brake, t.reverseFraction, t.coastDrag, t.turnRate, t.turnSpeed,
                  t.grip, t.mass})
    h = Mix(h, f);
  return h;
}

std::uint64_t ReplaySystem::StateHash(engine::Runtime& rt) {
  std::uint64_t h = engine::PhysicsSystem::Require(rt).World().StateHash();
  h = Mix(h, rt.GetClock().FixedTime());
  if (const PlayUI* ui = PlayUI::Instance) {
    h = Mix(h, ui->LevelTime);
    h = Mix(h, ui->TotalRescued);
  }
  if (GameManager::Instance) h = Mix(h, LevelOver());
  return h;
}

// An empty text means the replay can be played. Play does not ask this itself. The level's range
// is tested before LevelHash makes a file name from the number.
std::string ReplaySystem::Refusal(const Replay& r) const {
  if (r.build != BuildIdentity())
    return "it was recorded by another build of the game (" + r.build + "; this one is " +
           std::string(BuildIdentity()) + ")";
  if (r.level < 1 || r.level > kLevelCount)
    return "level " + std::to_string(r.level) + " is not one of the game's " + std::to_string(kLevelCount);
  if (r.boat < 1 || r.boat > kBoatCount)
    return "boat " + std::to_string(r.boat) + " is not one of the game's " + std::to_string(kBoatCount);
  if (r.levelHash != LevelHash(r.level))
    return "level " + std::to_string(r.level) + " has changed since it was recorded (its file " +
           LevelFileName(r.level) + " is not the same)";
  if (r.boatHash != BoatHash(r.boat))
    return "boat " + std::to_string(r.boat) + " steers differently from the one the run was recorded with";
  return "";
}

// Only arms the replay: the run starts when the play scene next loads. A recording under way is
// dropped, since replay_ held it.
void ReplaySystem::Play(Replay replay) {
  replay_ = std::move(replay);
  mode_ = Mode::Armed;
  fault_.clear();
}

void ReplaySystem::SceneLoaded(const std::string& name) {
  if (mode_ == Mode::Recording) FinishRecording(Replay::Outcome::Unfinished);
  if (name != SceneNames::GAME_PLAY) return;
  // A level played after a playback plays with the player's own assists.
  if (AccessOptions* options = AccessOptions::Find(rt_); options && mode_ != Mode::Armed) options->SetPlayback({});
  // The keys' focus carries nothing from the menus into a level, recorded or
  // played back.
  engine::UiNavigation::Of(rt_).Forget();
  frame_ = step_ = 0;
  nextPress_ = nextSignal_ = hashesChecked_ = 0;
  signalsNow_ = {};
  pendingPresses_.clear();
  if (mode_ == Mode::Armed) {
    // Everything the frames to come depend on, as the run had it when its
    // play scene came up; the behaviours wake after this.
    rt_.GetClock().SetState(replay_.clock);
    rt_.GetRandom().Seed(replay_.seed);
    if (AccessOptions* options = AccessOptions::Find(rt_)) options->SetPlayback(replay_.assists);
    mode_ = Mode::Playing;
    return;
  }
  if (mode_ == Mode::Idle) BeginRecording();
}

void ReplaySystem::BeginRecording() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->SelectedLevel || !gm->SelectedVehicle) return;
  replay_ = Replay{};
  replay_.build = std::string(BuildIdentity());
  replay_.level = gm->SelectedLevel->Id;
  replay_.boat = gm->SelectedVehicle->Id;
  replay_.levelHash = LevelHash(replay_.level);
  replay_.boatHash = BoatHash(replay_.boat);
  replay_.clock = rt_.GetClock().GetState();
  replay_.assists = CurrentAssists(rt_);
  // Each level gets a seed of its own, drawn from the game's, so that a replay
  // need not know what the menu did with the random numbers before it.
  replay_.seed = std::uint64_t(rt_.GetRandom().Range(1, 0x7fffffff));
  rt_.GetRandom().Seed(replay_.seed);
  mode_ = Mode::Recording;
}

void ReplaySystem::Pressed(engine::Button& button) {
  // A press inside a frame follows from its input (the keys' signals, a
  // focus pressed by Enter, P or Start), which the replay keeps; only presses
  // handed in before a frame (a pointer, a scenario) are kept as presses.
  if (mode_ != Mode::Recording || rt_.InFrame()) return;
  pendingPresses_.push_back(button.Owner().Path());
}

void ReplaySystem::EarlyUpdate() {
  if (mode_ == Mode::Recording) {
    if (frame_ == 0) SpawnGhost();
    if (std::int64_t(replay_.frames.size()) >= Replay::kMaxFrames) {
      rt_.GetLog().Warning("replay: the level ran too long to be kept as a replay");
      mode_ = Mode::Idle;
      return;
    }
    replay_.frames.push_back(rt_.GetClock().UnscaledDeltaTime());
    for (std::string& p : pendingPresses_) replay_.presses.push_back({frame_, std::move(p)});
    pendingPresses_.clear();
    // What the keys, the pads and the window say this frame, taken before
    // anything in it reads them: a pause from P, Start or a lost focus, a
    // focus moved and pressed from the keys, comes back from here.
    if (const auto* input = rt_.FindService<engine::Input>()) {
      const engine::InputSignals now = input->Signals();
      const bool quiet = now.keys == 0 && !now.focusLost && !now.padRemoved;
      if ((!quiet || now.keysUsedLast != signalsNow_.keysUsedLast) && replay_.signals.size() < Replay::kMaxSignals)
        replay_.signals.push_back({frame_, now});
      signalsNow_ = now;
    }
  } else if (mode_ == Mode::Playing && frame_ == 0) {
    SpawnGhost();
  }
  if (mode_ == Mode::Recording || mode_ == Mode::Playing) ++frame_;
}

// Called before the step is simulated, so n is the number of steps already done. At n = 60 the
// state after 60 steps goes to hashes[0]; at n = 5 the pose goes to poses[1], poses[0] being the
// start. Playback compares at the same points and then replaces the live axes with the recorded
// ones.
void ReplaySystem::Step(engine::StepAxes& axes) {
  if (mode_ != Mode::Recording && mode_ != Mode::Playing) return;
  const std::int64_t n = step_++;
  const bool hashDue = n > 0 && n % Replay::kHashEvery == 0;
  if (mode_ == Mode::Recording) {
    if (hashDue) replay_.hashes.push_back(StateHash(rt_));
    if (n % Replay::kPoseEvery == 0) replay_.poses.push_back(Pose());
    if (std::int64_t(replay_.steps.size()) >= Replay::kMaxSteps) {
      rt_.GetLog().Warning("replay: the level ran too long to be kept as a replay");
      mode_ = Mode::Idle;
      return;
    }
    replay_.steps.push_back(axes);
    return;
  }
  if (hashDue) {
    const std::size_t i = std::size_t(n / Replay::kHashEvery - 1);
    if (i < replay_.hashes.size()) {
      if (StateHash(rt_) != replay_.hashes[i]) {
        // EarlyUpdate has already counted the current frame, hence frame_ - 1.
        Diverged("the state differs from the recorded one at " + StepName(n, frame_ - 1));
        return;
      }
      ++hashesChecked_;
    }
  }
  if (n >= std::int64_t(replay_.steps.size())) {
    Diverged("the run goes on past its last recorded step, " + StepName(n, frame_ - 1));
    return;
  }
  axes = replay_.steps[std::size_t(n)];
}

void ReplaySystem::BeforeFrame() {
  if (mode_ != Mode::Playing) return;
  // The recorded frame's signals stand in for this one's, quiet where none
  // were written (the last key-or-pointer bit carries on).
  engine::InputSignals now{0, false, false, signalsNow_.keysUsedLast};
  if (nextSignal_ < replay_.signals.size() && replay_.signals[nextSignal_].frame == frame_)
    now = replay_.signals[nextSignal_++].signals;
  signalsNow_ = now;
  if (auto* input = rt_.FindService<engine::Input>()) input->SetSignals(now);
  while (nextPress_ < replay_.presses.size() && replay_.presses[nextPress_].frame == frame_) {
    const ReplayPress& p = replay_.presses[nextPress_++];
    engine::GameObject* obj = rt_.Find(p.path);
    auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    if (!button || !button->Press()) {
      Diverged("the button " + p.path + " could not be pressed before frame " + std::to_string(frame_));
      return;
    }
  }
}

// Called between frames, 0 asks for the recorded time of the frame about to run. Outside the
// recording the answer is 0.0.
double ReplaySystem::FrameAhead(std::int64_t ahead) const {
  const std::int64_t at = frame_ + ahead;
  return at >= 0 && at < std::int64_t(replay_.frames.size()) ? replay_.frames[std::size_t(at)] : 0.0;
}

std::int64_t ReplaySystem::FramesLeft() const {
  return mode_ == Mode::Playing ? std::int64_t(replay_.frames.size()) - frame_ : 0;
}

void ReplaySystem::LateUpdate() {
  ReportWriteFaults();
  const bool frozen = LevelOver() && rt_.GetClock().TimeScale() == 0;
  if (mode_ == Mode::Recording && frozen) FinishRecording(OutcomeNow());
  if (mode_ == Mode::Recording && rt_.GetScenes().LoadPending()) leavingHash_ = StateHash(rt_);
  if (mode_ != Mode::Playing || frame_ < std::int64_t(replay_.frames.size())) return;
  // The last recorded frame has run: the run must have come where it came.
  const Replay::Outcome outcome = frozen ? OutcomeNow() : Replay::Outcome::Unfinished;
  if (outcome != replay_.outcome)
    Diverged("the run ended " + std::string(ToString(outcome)) + ", it was recorded " +
             std::string(ToString(replay_.outcome)));
  else if (StateHash(rt_) != replay_.finalHash)
    Diverged("the state at the end differs from the recorded one, after " + StepName(step_, frame_ - 1));
  else
    EndPlayback();
}

void ReplaySystem::Diverged(std::string fault) {
  // Keeps the first fault, as later differences mostly follow from it. A playback that ends with
  // fault_ empty matched its recording.
  if (fault_.empty()) fault_ = std::move(fault);
  EndPlayback();
}

void ReplaySystem::EndPlayback() { mode_ = Mode::Played; }

void ReplaySystem::OnQuit() {
  // Finishing comes first because it queues the file that Drain then waits for; the faults are
  // told last, once that write is over.
  if (mode_ == Mode::Recording) FinishRecording(Replay::Outcome::Unfinished);
  if (lastRunWriter_) {
    lastRunWriter_->Drain();
    ReportWriteFaults();
  }
}

void ReplaySystem::FinishRecording(Replay::Outcome outcome) {
  mode_ = Mode::Idle;
  replay_.outcome = outcome;
  replay_.finalHash = leavingHash_ ? *leavingHash_ : StateHash(rt_);
  leavingHash_.reset();
  const PlayUI* ui = PlayUI::Instance;
  replay_.timeUsedMs = outcome == Replay::Outcome::Complete && ui ? ui->TimeUsedMs : 0;
  // The ghost races the best run without assists; an assisted best keeps
  // only its time.
  Keep(replay_, outcome == Replay::Outcome::Complete && ui && ui->IsNewBest && !ui->RunAssists().AnyOn());
  last_ = std::move(replay_);
  replay_ = Replay{};
}

void ReplaySystem::Keep(const Replay& replay, bool newBest) {
  const std::string bytes = WriteReplay(replay);
  // SpawnGhost reads with the same limit, so a larger file could not be loaded again.
  if (bytes.size() > Replay::kMaxFileBytes) {
    rt_.GetLog().Warning("replay: the run is too large to keep (" + std::to_string(bytes.size()) + " bytes)");
    return;
  }
  auto write = [&](const std::filesystem::path& path, const std::string& shown) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (std::string e = engine::WriteFileAtomic(path, std::string_view(bytes)); !e.empty())
      rt_.GetLog().Warning("replay: cannot keep " + shown + ": " + e);
  };
  if (!settings_.dataDir.empty()) {
    if (!lastRunWriter_) lastRunWriter_ = std::make_unique<LastRunWriter>();
    // The writer gets a copy of the bytes, as the writes below still need them.
    lastRunWriter_->Write(LastRunPath(settings_.dataDir), "replays/last.rbr", bytes);
    if (newBest)
      write(BestRunPath(settings_.dataDir, replay.level, replay.boat),
            "replays/" + BestRunPath({}, replay.level, replay.boat).filename().string());
  }
  if (!settings_.recordPath.empty()) write(settings_.recordPath, settings_.recordPath.string());
}

// Something hidden or absent leaves its shown flag false and its numbers at 0, so the flag has to
// be read before the position. Height is not kept.
ReplayPose ReplaySystem::Pose() const {
  ReplayPose p;
  const LevelManager* director = LevelManager::Instance;
  if (!director) return p;
  if (engine::GameObject* boat = director->SelectedBoat(); boat && boat->ActiveInHierarchy()) {
    p.boatShown = true;
    const engine::Vec3 at = boat->GetTransform().Position();
    p.boatX = at.x;
    p.boatZ = at.z;
    p.boatYaw = boat->GetTransform().Rotation().YawDegrees();
  }
  if (engine::GameObject* rescuer = director->ThirdPersonPlayer.Get(); rescuer && rescuer->ActiveInHierarchy()) {
    p.rescuerShown = true;
    const engine::Vec3 at = rescuer->GetTransform().Position();
    p.rescuerX = at.x;
    p.rescuerZ = at.z;
    p.rescuerYaw = rescuer->GetTransform().Rotation().YawDegrees();
  }
  return p;
}

// The best time is stored in the reward's flush at the completion, the best
// run's file only once play freezes on the outcome: a kill or a quit in between
// leaves a new time beside the old run (and a failed flush the other way
// round). The stored time says which run the file must hold; any other is
// not raced, so the ghost is never slower than the record.
std::string ReplaySystem::NotTheStoredBest(const Replay& best) const {
  const GameManager* gm = GameManager::Instance;
  const auto* prefs = rt_.FindService<engine::Preferences>();
  if (!gm || !gm->SelectedLevel || !gm->SelectedVehicle || !prefs) return "";
  const int stored = BestTimeMs(*prefs, gm->SelectedLevel->Name, gm->SelectedVehicle->Name);
  // A record is never 0 ms (0 means none), so an instant run is stored as 1.
  if (stored == std::max(1, best.timeUsedMs)) return "";
  return "it holds a run of " + HundredthsText(best.timeUsedMs) + " s, " +
         (stored > 0 ? "not the best time stored, " + HundredthsText(stored) + " s" : "and no best time is stored");
}

void ReplaySystem::SpawnGhost() {
  if (settings_.dataDir.empty()) return;
  auto* prefs = rt_.FindService<engine::Preferences>();
  if (prefs && prefs->GetInt(PrefKeys::GHOST, 1) == 0) return;
  const std::filesystem::path path = BestRunPath(settings_.dataDir, replay_.level, replay_.boat);
  const std::string shown = "replays/" + path.filename().string();
  // Only a path that names nothing is "no best run yet": a link loop or an
  // unreadable folder there is a fault to name.
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return;
  std::string fault;
  Replay best;
  if (auto text = engine::ReadFileText(path, Replay::kMaxFileBytes); !text) {
    fault = text.reason;
  } else if (fault = ReadReplay(*text.value, best); fault.empty()) {
    if (best.level != replay_.level || best.boat != replay_.boat) fault = "it is a run of another level or boat";
    else if (best.levelHash != replay_.levelHash) fault = "its level has changed since";
    else if (best.outcome != Replay::Outcome::Complete) fault = "it is not a finished run";
    else fault = NotTheStoredBest(best);
  }
  if (!fault.empty()) {
    rt_.GetLog().Warning("replay: " + shown + " skipped: " + fault);
    return;
  }
  Ghost::Spawn(rt_, std::move(best.poses));
}

}  // namespace game
