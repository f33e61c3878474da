#pragma once
// The play scene's interface behaviour: start-up, the typed level description,
// the reveal of the display, the level-1 tutorial with Skip, the rescue counter
// and the countdown; the pop animations, the pause menu and the two outcome
// flows with the reward and the unlock of the next level. The first outcome
// reported wins; GameManager::IsGameEnded makes later reports return at once.
#include <string>
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "game/core/assists.h"
#include "game/core/game_manager.h"
#include "game/core/object_ref.h"
#include "game/core/instance.h"

namespace engine {
class Text;
}

namespace game {

struct LevelItem;

class PlayUI : public engine::Behaviour {
 public:
  static inline SceneInstance<PlayUI> Instance;

  // Outcome side.
  ObjRef Loading;
  ObjRef MissionCompletePanel;
  ObjRef MissionFailPanel;
  ObjRef MissionPausePanel;
  ObjRef MainPanel;
  ObjRef ThirdPersonControls;
  ObjRef BoatControls;
  ObjRef FireWorks1;
  ObjRef FireWorks2;
  engine::Text* EarningText = nullptr;
  engine::Text* TotalTImeTakeText = nullptr;
  // The best time of the level with this boat, under the time taken.
  engine::Text* BestTimeText = nullptr;
  int LevelTime = 0;
  // Set on completion: the countdown's time used in milliseconds (its whole
  // seconds as "N Sec" shows them, and the real time since its last tick);
  // the best before this run (0: none); whether this run beat it.
  int TimeUsedMs = 0;
  int PreviousBestMs = 0;
  bool IsNewBest = false;
  engine::Ease EaseIn = engine::Ease::OutBack;
  engine::Ease EaseOut = engine::Ease::InBack;
  float EaseTime = 0.4f;

  // Display side.
  ObjRef LevelDescriptionImage;
  ObjRef TimeImage;
  ObjRef TotalPeopleToRescue;
  ObjRef PauseButton;
  ObjRef TutorialPanel;
  ObjRef TutoriaJoyStick;
  ObjRef TutorialJump;
  ObjRef TutorialSprint;
  ObjRef DragObject;
  ObjRef TutorialTime;
  ObjRef TutorialRescue;
  engine::Text* LevelDescriptionText = nullptr;
  engine::Text* TotalPeopleToRescueText = nullptr;
  std::string story;
  engine::Text* TimeText = nullptr;
  int TotalRescued = 0;

  void PopUpOnPanel(const ObjRef& InPanel);
  void PopUpOffPanel(const ObjRef& InPanel);
  void OnPauseClick();
  void OnResumeClick();
  void OnRestartClick();
  void OnNextLevelClick();
  void OnHomeClick();
  void OnRateUsButtonClicked();
  void LevelComplete();
  void SetLevelComplete();
  void SaveGameStatus();
  void LevelFail();
  void SetLevelFail();

  void DisableDescriptionImage();
  void OnSkipClick();
  void UpdatePeopleText();
  void UpdatePassengerText();

  // The window lost the player (focus lost, minimised) or a pad was pulled
  // out: pause as the Pause control does, but with no ad (the player pressed
  // nothing), and hold the countdown until Resume, so that a level never runs
  // out unseen. Nothing resumes by itself.
  void PauseForAbsence(const char* why);
  bool IsCountdownHeld() const { return countdownHeld_; }
  // The assists this level plays with, fixed as it starts (assists.h).
  const Assists& RunAssists() const { return assists_; }
  // The seconds the countdown starts from: the level's limit, or more with an assist.
  int CountdownLimit() const { return countdownLimit_; }
  // The countdown's time used so far, in milliseconds, as a best time counts
  // it: its whole seconds gone and the part of the running one.
  int CountdownElapsedMs() const;
  bool CountdownStarted() const { return countdownStarted_; }

  void Awake() override;
  void Update() override;

 private:
  engine::Routine<> PlayText();
  engine::Routine<> Tutorial();
  engine::Routine<> TimeLeft(double firstStep);
  // Presses the one button bound to `operation` a player could press now.
  static bool PressReachable(const std::string& operation);
  void HoldCountdown();
  void ReleaseCountdown();
  // The countdown's clock: real time, or game time with a slower game speed.
  double CountdownNow() const;

  // Pops run on real time, so panels still open and close while the game is
  // frozen. A new pop of a panel takes over from the one still running on it.
  void Pop(const ObjRef& panel, engine::Vec3 scale, float duration, engine::Ease ease);
  void WriteCounter();
  // Notes this run's time against the level's record; returns the new best
  // to store, which joins the reward's flush so that both become durable
  // together.
  PrefWrites NoteBestTime(const LevelItem& level);
  // The level being played; null only in a scene started without a selection.
  static const LevelItem* Selected();

  std::unordered_map<const engine::GameObject*, engine::TweenHandle> pops_;
  // Real time at which the countdown's running second began.
  double stepStarted_ = 0;
  bool countdownHeld_ = false;
  double heldAfter_ = 0;
  // Whether the countdown has begun: a run without one keeps no best time.
  bool countdownStarted_ = false;
  // The tutorial is on the screen, waiting for Skip.
  bool tutorialWaits_ = false;
  Assists assists_;
  // The seconds the countdown began with (the level's, or more with an assist).
  int countdownLimit_ = 0;
};

// Gives the reason (FailReason), then reports the failure to PlayUI.
void FailLevel(const std::string& reason);

}  // namespace game
