#include "game/autopilot/level_runner.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/core/play_state.h"
#include "game/level/level_content.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level_ui/play_ui.h"
#include "game/replay/replay_system.h"
#include "game/scenes/game_runtime.h"

namespace game {

std::string ToString(LevelResult::Outcome outcome) {
  switch (outcome) {
    case LevelResult::Outcome::Complete: return "complete";
    case LevelResult::Outcome::Failed: return "failed";
    case LevelResult::Outcome::Unfinished: return "unfinished";
  }
  return "?";
}

namespace {

// A level whose file is broken is built empty and could never end; the play
// scene logs why as it loads, and that is what the result reports. Listens
// for as long as it lives.
class FileFaultWatch {
 public:
  FileFaultWatch(engine::EventBus& bus, int level) : bus_(bus), fileName_(LevelFileName(level) + ": ") {
    listener_ = bus_.Subscribe([this](const engine::Json& e) {
      if (!fault_.empty() || e.value("type", "") != "log" || e.value("level", "") != "error") return;
      const std::string text = e.value("text", "");
      if (const std::size_t at = text.find(fileName_); at != std::string::npos) fault_ = text.substr(at);
    });
  }
  ~FileFaultWatch() { bus_.Unsubscribe(listener_); }
  FileFaultWatch(const FileFaultWatch&) = delete;
  FileFaultWatch& operator=(const FileFaultWatch&) = delete;

  const std::string& Fault() const { return fault_; }

 private:
  engine::EventBus& bus_;
  const std::string fileName_;
  std::string fault_;
  int listener_ = 0;
};

// Runs frames until the level has its outcome and play has frozen on it, the
// game quits or the time limit and the grace after it have passed.
void PlayToOutcome(engine::Runtime& rt, const FrameRunner& frame, double graceSeconds, LevelResult& r) {
  const double loadedAt = rt.GetClock().Time();
  bool ended = false;
  while (true) {
    if (!frame()) {
      r.note = "the game quit";
      break;
    }
    PlayUI* ui = PlayUI::Instance;
    if (!ended && LevelOver() && ui) {
      ended = true;
      r.timeUsed = r.timeLimit - ui->LevelTime;
    }
    if (ended && rt.GetClock().TimeScale() == 0) {
      r.outcome = ui && IsActive(ui->MissionCompletePanel) ? LevelResult::Outcome::Complete
                                                            : LevelResult::Outcome::Failed;
      break;
    }
    if (rt.GetClock().Time() - loadedAt > r.timeLimit + graceSeconds) {
      r.note = "no outcome within the time limit";
      break;
    }
  }
  r.gameSeconds = rt.GetClock().Time() - loadedAt;
}

}  // namespace

LevelResult PlayLevel(engine::Runtime& rt, int level, int boat, const FrameRunner& frame, double graceSeconds) {
  LevelResult r;
  r.level = level;
  GameManager* gm = GameManager::Instance;
  if (!gm) {
    r.note = "the game state is not started";
    return r;
  }
  const int cashBefore = gm->Currency;
  // Another load may put the new director where the old one was; the old
  // one's reference tells them apart.
  const engine::WeakRef<engine::Behaviour> before(LevelManager::Instance);
  FileFaultWatch fileFault(rt.GetEvents(), level);

  if (std::string e = StartLevel(rt, level, boat); !e.empty()) {
    r.note = e;
    return r;
  }
  r.timeLimit = gm->SelectedLevel->TimeSeconds;

  // The load lands at the end of a frame; the new director registers then.
  auto loaded = [&] { return LevelManager::Instance && !before.Get(); };
  for (int i = 0; i < 10 && !loaded(); ++i)
    if (!frame()) break;
  if (!loaded()) {
    r.note = "the play scene did not load";
    return r;
  }
  if (LevelsData::Instance && !LevelsData::Instance->EndPoint.Get()) {
    r.note = "not played: " + (fileFault.Fault().empty() ? "the level has no content" : fileFault.Fault());
    return r;
  }
  if (PlayUI::Instance) r.timeLimit = PlayUI::Instance->CountdownLimit();
  PlayToOutcome(rt, frame, graceSeconds, r);
  r.reward = gm->Currency - cashBefore;
  return r;
}

std::string PlayReplay(engine::Runtime& rt, const Replay& replay, const FrameRunner& frame) {
  ReplaySystem* replays = ReplaySystem::Find();
  if (!replays) return "the game keeps no replays";
  if (std::string why = replays->Refusal(replay); !why.empty()) return "refused: " + why;
  // The replay is handed over before the level starts, so the replay system already has it when
  // the play scene loads.
  replays->Play(replay);
  if (std::string e = StartLevel(rt, replay.level, replay.boat); !e.empty()) return e;
  // Playback that has already ended also stops the wait, so a replay that fails at once does not
  // use up the remaining frames.
  for (int i = 0; i < 10 && !replays->PlaybackStarted() && !replays->PlaybackEnded(); ++i)
    if (!frame()) return "the game quit";
  if (!replays->PlaybackStarted()) return "the play scene did not load";
  engine::Input* input = rt.FindService<engine::Input>();
  while (replays->PlaybackStarted() && !rt.QuitRequested()) {
    replays->BeforeFrame();
    // BeforeFrame can end the playback, so this is checked again before the next recorded frame is
    // asked for.
    if (!replays->PlaybackStarted()) break;
    rt.Frame(replays->NextFrame());
    // Keys and clicks last one frame, as the headless driver has them.
    if (input) input->BeginFrame();
  }
  // The loop also stops on a quit request; playback that has not ended by then was cut off.
  if (!replays->PlaybackEnded()) return "the game quit";
  return replays->PlaybackFault();
}

std::string ResultTable(const std::vector<LevelResult>& results) {
  std::string out = "level  outcome     time used  reward\n";
  int complete = 0;
  char line[160];
  for (const LevelResult& r : results) {
    complete += r.Completed() ? 1 : 0;
    // The column widths match the heading above. A note follows after two spaces, and a result
    // without one adds nothing.
    std::snprintf(line, sizeof line, "%5d  %-10s  %3d/%3d s  %6d%s%s\n", r.level, ToString(r.outcome).c_str(),
                  r.timeUsed, r.timeLimit, r.reward, r.note.empty() ? "" : "  ", r.note.c_str());
    out += line;
  }
  std::snprintf(line, sizeof line, "%d of %zu levels complete\n", complete, results.size());
  out += line;
  return out;
}

}  // namespace game
