/*
 * Runs a level's interface from its start to its outcome. Awake fixes the assists and the time
 * limit and starts typing the story; DisableDescriptionImage then reveals the display and starts
 * the countdown, except on level 1, where OnSkipClick starts it after the tutorial. TimeLeft
 * lowers LevelTime second by second and reports a failure through FailLevel when it runs out.
 * LevelComplete and LevelFail close the play controls, set IsGameEnded and leave the freeze to a
 * delayed call. The countdown routine, its hold and release, and the best time share stepStarted_,
 * heldAfter_ and countdownHeld_, which must be measured on the same clock.
 */
#include "game/level_ui/play_ui.h"
#include "engine/i18n/message.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/i18n/message.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_captions.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/best_times.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/level_ui/typing.h"
#include "game/core/services.h"
#include "game/level_ui/fail_reason.h"

namespace game {

namespace {

// A pop-off is this much quicker than a pop-on, so a panel closing never lags
// behind the one opening over it.
constexpr float kPopOffShorterBy = 0.1f;
// The fireworks play through this delay before the panel appears and the time scale goes to 0.
constexpr double kCompletePanelDelay = 2.0;
constexpr double kFailFreezeDelay = 1.0;
constexpr double kTypingInterval = 0.05;
constexpr double kCountdownStep = 1.0;
// The countdown ticks aloud through its last ten seconds.
constexpr int kTickingSeconds = 10;
constexpr double kTutorialPanelLead = 0.5;
constexpr double kTutorialHintInterval = 2.0;

// Routines and delayed calls go by these names. HoldCountdown finds and stops the countdown by the
// name it was started under, so each start must use the same constant.
const char* const kSetLevelComplete = "SetLevelComplete";
const char* const kSetLevelFail = "SetLevelFail";
const char* const kPlayText = "PlayText";
const char* const kTutorial = "Tutorial";
const char* const kTimeLeft = "TimeLeft";

void ClickSound() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonClickSound();
}

void StopSuccessSound() {
  if (SoundManager* sound = SoundManager::Instance) sound->StopSuccess();
}

// Null when there is no ads manager, so each caller tests it first.
HuaweiAdsManager* Ads() { return HuaweiAdsManager::Instance; }

// Labels are optional in a scene; a null one is skipped.
void SetText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

// Minutes keep at least two digits and grow beyond them for long limits.
std::string Clock(int secondsLeft) {
  char buf[32];
  // 75 seconds read "01:15" and 6000 read "100:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d", secondsLeft / 60, secondsLeft % 60);
  return buf;
}


}  // namespace

const LevelItem* PlayUI::Selected() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->SelectedLevel.get() : nullptr;
}

// --- start-up --------------------------------------------------------------------

void PlayUI::Awake() {
  // Read once and kept for the whole run. The time scale, the step assists and the countdown's
  // length below all come from this copy, so it has to be set first.
  assists_ = CurrentAssists(Rt());
  Rt().SetTimeScale(assists_.TimeScale());
  if (engine::Input* input = Rt().FindService<engine::Input>()) input->Assisted().Set(assists_.Step());
  Instance = this;
  const LevelItem* level = Selected();
  if (!level) GameLog().Warning("PlayUI: no level is selected; the interface runs without one");
  story = level ? level->Description : std::string();
  LevelTime = level ? assists_.CountdownSeconds(level->TimeSeconds) : 0;
  // Keeps the starting value while LevelTime falls, so that the difference between them is the
  // seconds used.
  countdownLimit_ = LevelTime;
  SetText(LevelDescriptionText, "");
  StartRoutine(kPlayText, PlayText());
  // Both outcome methods return at once while this is set, so a flag left over from the level
  // before would keep this one from ever ending.
  if (GameManager* gm = GameManager::Instance) gm->IsGameEnded = false;
  if (SoundManager* sound = SoundManager::Instance) sound->SetMusicMuted(false);
}

void PlayUI::Update() {
  engine::Input* input = Rt().FindService<engine::Input>();
  if (!input) return;
  GameManager* gm = GameManager::Instance;
  const bool ended = gm && gm->IsGameEnded;
  const engine::GameObject* pause = MissionPausePanel.Get();
  const bool paused = pause && pause->ActiveSelf();
  // The pad and the keys play the level; they move the focus only where a
  // panel waits for a choice (pause, the outcomes, the tutorial until Skip,
  // its hints all shown or not).
  engine::UiNavigation::Of(Rt()).SetEnabled(ended || paused || tutorialWaits_);
  // Once the level has ended, an absence no longer opens the pause panel over the outcome; the
  // delayed outcome step freezes the game itself.
  if (!ended && input->FocusLost()) PauseForAbsence("the window lost the focus");
  if (!ended && input->PadRemoved()) PauseForAbsence("a pad was disconnected");
  // The second call runs only if the first pressed nothing, so one key press never both pauses and
  // resumes.
  if (input->KeyDown(engine::Key::Pause) && !PressReachable("OnPauseClick")) PressReachable("OnResumeClick");
}

bool PlayUI::PressReachable(const std::string& operation) {
  // Looks only through the buttons the navigation offers as targets, and stops at the first one
  // bound to the operation. False means no such button was found or its Press reported false.
  for (engine::GameObject* o : engine::UiNavigation::Targets())
    if (auto* b = o->GetComponent<engine::Button>(); b && b->Operation() == operation) return b->Press();
  return false;
}

void PlayUI::PauseForAbsence(const char* why) {
  GameLog().Info(std::string("PlayUI: paused, ") + why);
  const engine::GameObject* pause = MissionPausePanel.Get();
  // A pause panel that is already open is left as it is, but the countdown is still held below,
  // since OnPauseClick does not hold it.
  if (!pause || !pause->ActiveSelf()) {
    SetActive(MissionPausePanel, true);
    Rt().SetTimeScale(0);
  }
  HoldCountdown();
}

void PlayUI::HoldCountdown() {
  // A second absence before Resume must not overwrite heldAfter_, and with no countdown running
  // there is nothing to hold.
  if (countdownHeld_ || !IsRoutineRunning(kTimeLeft)) return;
  StopRoutine(kTimeLeft);
  countdownHeld_ = true;
  // The part of the running second already used. The clamp matters when a late frame overruns the
  // second: ReleaseCountdown would otherwise ask for a negative wait.
  heldAfter_ = std::clamp(CountdownNow() - stepStarted_, 0.0, kCountdownStep);
}

double PlayUI::CountdownNow() const {
  const engine::Clock& clock = Rt().GetClock();
  // TimeLeft picks its kind of wait by the same test. If the two differed, stepStarted_ would be
  // compared with a clock the routine does not wait on.
  return assists_.CountdownOnGameTime() ? clock.Time() : clock.RealTime();
}

void PlayUI::ReleaseCountdown() {
  if (!countdownHeld_) return;
  countdownHeld_ = false;
  // Only the rest of the interrupted second is waited for: held 0.3 s in, the countdown goes on
  // with a first step of 0.7 s.
  StartRoutine(kTimeLeft, TimeLeft(kCountdownStep - heldAfter_));
}

// --- pop animations ----------------------------------------------------------------

void PlayUI::Pop(const ObjRef& panel, engine::Vec3 scale, float duration, engine::Ease ease) {
  engine::GameObject* obj = panel.Get();
  if (!obj) return;
  // One handle is kept for each panel object. Without the Kill, a panel closed while still opening
  // would have two tweens pulling its scale to different ends.
  engine::TweenHandle& running = pops_[obj];
  running.Kill();
  // The floor is for PopUpOffPanel, which subtracts from EaseTime: an EaseTime of 0.05 would give
  // a duration of -0.05.
  running = engine::Tweens().ScaleTo(*obj, scale, std::max(0.0f, duration), ease);
  running.SetRealTime(true);
}

void PlayUI::PopUpOnPanel(const ObjRef& InPanel) { Pop(InPanel, {1, 1, 1}, EaseTime, EaseIn); }

void PlayUI::PopUpOffPanel(const ObjRef& InPanel) {
  Pop(InPanel, {0, 0, 0}, EaseTime - kPopOffShorterBy, EaseOut);
}

// --- pause and leaving -----------------------------------------------------------

void PlayUI::OnPauseClick() {
  if (HuaweiAdsManager* ads = Ads()) ads->ShowInterstitialAd();
  SetActive(MissionPausePanel, true);
  ClickSound();
  Rt().SetTimeScale(0);
}

void PlayUI::OnResumeClick() {
  SetActive(MissionPausePanel, false);
  ClickSound();
  // Returns to the run's own speed rather than to 1, because an assist may have slowed the game.
  Rt().SetTimeScale(assists_.TimeScale());
  // Does nothing unless PauseForAbsence held the countdown.
  ReleaseCountdown();
}

void PlayUI::OnRestartClick() {
  if (HuaweiAdsManager* ads = Ads()) {
    ads->ShowRewardedAd();
    ads->HideBanner();
  }
  ClickSound();
  StopSuccessSound();
  SetActive(Loading, true);
  Rt().GetScenes().Load(SceneNames::GAME_PLAY);
}

void PlayUI::OnNextLevelClick() {
  if (HuaweiAdsManager* ads = Ads()) {
    ads->ShowInterstitialAd();
    ads->HideBanner();
  }
  ClickSound();
  // This exit loads the main menu just as OnHomeClick does; the flag records that the player asked
  // for the next level.
  if (GameManager* gm = GameManager::Instance) gm->IsNextLevelCicked = true;
  StopSuccessSound();
  SetActive(Loading, true);
  Rt().GetScenes().Load(SceneNames::MAIN_MENU);
}

void PlayUI::OnHomeClick() {
  if (HuaweiAdsManager* ads = Ads()) ads->HideBanner();
  ClickSound();
  StopSuccessSound();
  if (HuaweiAdsManager* ads = Ads()) ads->ShowInterstitialAd();
  SetActive(Loading, true);
  Rt().GetScenes().Load(SceneNames::MAIN_MENU);
}

void PlayUI::OnRateUsButtonClicked() { ClickSound(); }

// --- outcome -----------------------------------------------------------------------

void PlayUI::LevelComplete() {
  GameManager* gm = Required(GameManager::Instance, "a level completed with no game state (GameManager)");
  // A repeated report, or one that comes after a failure, leaves before any sound, reward or
  // timer.
  if (!gm || gm->IsGameEnded) return;
  GameLog().Info("complete");
  SetActive(FireWorks1, true);
  SetActive(FireWorks2, true);
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySuccess();
  PopUpOffPanel(MainPanel);
  PopUpOffPanel(ThirdPersonControls);
  PopUpOffPanel(BoatControls);
  if (const LevelItem* level = Selected()) {
    if (EarningText) EarningText->SetMessage(engine::Tr("{1} xp", std::to_string(level->MaxReward)));
    // A new best time is stored in the reward's own flush.
    gm->UpdateCurrencyStatus(level->MaxReward, NoteBestTime(*level));
    // Whole seconds only: a limit of 120 with 75 left reads "45 Sec".
    if (TotalTImeTakeText) TotalTImeTakeText->SetMessage(engine::Tr("{1} Sec", std::to_string(countdownLimit_ - LevelTime)));
  }
  // TimeLeft goes on lowering LevelTime after this, so the time taken and the best time have to be
  // worked out above and not in the delayed call. The flag silences its ticks and stops it from
  // reporting a failure.
  gm->IsGameEnded = true;
  Invoke(kSetLevelComplete, kCompletePanelDelay, [this] { SetLevelComplete(); });
}

void PlayUI::SetLevelComplete() {
  SetActive(MissionCompletePanel, true);
  // The reward was already given in LevelComplete; CompleteLevel is called only now, after the
  // delay.
  SaveGameStatus();
  Rt().SetTimeScale(0);
}

void PlayUI::SaveGameStatus() {
  GameManager* gm = GameManager::Instance;
  const LevelItem* level = Selected();
  // With no manager or no level there is nothing to complete, and the preferences are only
  // flushed.
  if (gm && level) gm->CompleteLevel(*level);
  else Prefs().Flush();
}

int PlayUI::CountdownElapsedMs() const {
  // The seconds the countdown took, as the panel shows them, and the part of
  // its running second gone by: a best time never disagrees with "N Sec".
  const double running = countdownHeld_ ? heldAfter_ : CountdownNow() - stepStarted_;
  // With a limit of 60, 48 left and 0.25 s into the step, this gives 12 * 1000 + 250 = 12250. The
  // running part stops at 0.999, so a late frame cannot add a second that "N Sec" does not show.
  return std::clamp((countdownLimit_ - LevelTime) * 1000 + int(std::clamp(running, 0.0, 0.999) * 1000), 0,
                    countdownLimit_ * 1000);
}

PrefWrites PlayUI::NoteBestTime(const LevelItem& level) {
  TimeUsedMs = CountdownElapsedMs();
  GameManager* gm = GameManager::Instance;
  // Without a countdown there is no time to keep (level 1 finished before its
  // tutorial was skipped).
  if (!gm || !gm->SelectedVehicle || !countdownStarted_) return {};
  // A run with assists races only the runs with assists.
  const bool assisted = assists_.AnyOn();
  // The key chosen here and the record read below must be of the same kind, assisted or not;
  // otherwise a run would be compared with one record and replace the other.
  const std::string key = assisted ? PrefKeys::AssistedBestTimeKey(level.Name, gm->SelectedVehicle->Name)
                                   : PrefKeys::BestTimeKey(level.Name, gm->SelectedVehicle->Name);
  PreviousBestMs = assisted ? AssistedBestTimeMs(Prefs(), level.Name, gm->SelectedVehicle->Name)
                            : BestTimeMs(Prefs(), level.Name, gm->SelectedVehicle->Name);
  // A previous best of 0 means no record, so a first run is a new best. Equalling the record is
  // not.
  IsNewBest = PreviousBestMs == 0 || TimeUsedMs < PreviousBestMs;
  engine::Message best;
  // Worked out in every case, but used only in the messages that have an earlier record to compare
  // with.
  const engine::DecimalArg gap{HundredthsGapText(TimeUsedMs, PreviousBestMs)};
  const engine::DecimalArg was{HundredthsText(PreviousBestMs)}, now{HundredthsText(TimeUsedMs)};
  if (assisted && IsNewBest && PreviousBestMs > 0)
    best = engine::Tr("New best with assists! {1} Sec faster than {2} Sec", gap, was);
  else if (assisted && IsNewBest)
    best = engine::Tr("New best with assists: {1} Sec", now);
  else if (assisted)
    best = engine::Tr("Best with assists {1} Sec, this run +{2} Sec", was, gap);
  else if (IsNewBest && PreviousBestMs > 0)
    best = engine::Tr("New best! {1} Sec faster than {2} Sec", gap, was);
  else if (IsNewBest)
    best = engine::Tr("New best: {1} Sec", now);
  else
    best = engine::Tr("Best {1} Sec, this run +{2} Sec", was, gap);
  if (BestTimeText) BestTimeText->SetMessage(std::move(best));
  // 0 means no record, so even an instant run keeps one.
  if (!IsNewBest) return {};
  return {{key, std::max(1, TimeUsedMs)}};
}

void PlayUI::LevelFail() {
  GameManager* gm = Required(GameManager::Instance, "a level failed with no game state (GameManager)");
  if (!gm || gm->IsGameEnded) return;
  PopUpOffPanel(MainPanel);
  PopUpOffPanel(ThirdPersonControls);
  PopUpOffPanel(BoatControls);
  PopUpOnPanel(MissionFailPanel);
  // Set now rather than after the delay, so that a rescue finishing the level in the meantime
  // cannot also earn the reward.
  gm->IsGameEnded = true;
  Invoke(kSetLevelFail, kFailFreezeDelay, [this] { SetLevelFail(); });
}

void PlayUI::SetLevelFail() {
  PopUpOnPanel(MissionFailPanel);
  Rt().SetTimeScale(0);
}

// --- display -----------------------------------------------------------------------

engine::Routine<> PlayUI::PlayText() {
  // The lambda reads the member each time it is called, so the routine does not keep a copy of the
  // label pointer from when it started.
  return TypeText([this] { return LevelDescriptionText; }, story, kTypingInterval);
}

void PlayUI::DisableDescriptionImage() {
  SetActive(LevelDescriptionImage, false);
  SetActive(PauseButton, true);
  SetActive(TimeImage, true);
  SetActive(TotalPeopleToRescue, true);
  const LevelItem* level = Selected();
  SetText(TotalPeopleToRescueText, "0/" + std::to_string(level ? level->NoOfPassengersToPick : 0));
  if (level && level->Id == 1) {
    // The first level teaches first; its countdown and banner wait for Skip.
    StartRoutine(kTutorial, Tutorial());
    // Makes Update turn the focus navigation on, so Skip can be reached with a pad or the keys;
    // OnSkipClick clears it.
    tutorialWaits_ = true;
    return;
  }
  if (HuaweiAdsManager* ads = Ads()) ads->ShowBanner();
  StartRoutine(kTimeLeft, TimeLeft(kCountdownStep));
}

engine::Routine<> PlayUI::Tutorial() {
  PopUpOnPanel(TutorialPanel);
  co_await engine::WaitForSecondsRealtime{kTutorialPanelLead};
  // The hints appear in this order, one every 2 s after a lead of 0.5 s: the first at 0.5 s, the
  // fifth at 8.5 s, and TutorialTime at 10.5 s.
  const std::array<const ObjRef*, 5> hints{&TutoriaJoyStick, &TutorialSprint, &TutorialJump,
                                           &DragObject, &TutorialRescue};
  for (const ObjRef* hint : hints) {
    PopUpOnPanel(*hint);
    co_await engine::WaitForSecondsRealtime{kTutorialHintInterval};
  }
  PopUpOnPanel(TutorialTime);
}

void PlayUI::OnSkipClick() {
  ClickSound();
  SetActive(TutorialPanel, false);
  tutorialWaits_ = false;
  PopUpOnPanel(ThirdPersonControls);
  PopUpOnPanel(MainPanel);
  if (HuaweiAdsManager* ads = Ads()) ads->ShowBanner();
  // Skip may come while hints are still due; the routine would otherwise go on popping them.
  StopRoutine(kTutorial);
  StartRoutine(kTimeLeft, TimeLeft(kCountdownStep));
}

engine::Routine<> PlayUI::TimeLeft(double firstStep) {
  // Only the first step can be shorter than a second, when a held countdown resumes; the steps
  // after it are whole.
  double step = firstStep;
  countdownStarted_ = true;
  while (LevelTime > 0) {
    // A second cut short by a hold counts from where it really began.
    stepStarted_ = CountdownNow() - (kCountdownStep - step);
    if (assists_.CountdownOnGameTime()) co_await engine::WaitForSeconds{step};
    else co_await engine::WaitForSecondsRealtime{step};
    step = kCountdownStep;
    // Written before LevelTime is lowered, so a limit of 60 first shows "01:00" when the first
    // second has passed, and the last pass writes "00:01".
    SetText(TimeText, Clock(LevelTime));
    if (LevelTime <= kTickingSeconds)
      if (GameManager* gm = GameManager::Instance; gm && !gm->IsGameEnded)
        if (SoundManager* sound = SoundManager::Instance) sound->PlayEffect(SoundClips::kCountdownTick, SecondsLeftCaption(LevelTime));
    --LevelTime;
  }
  GameManager* gm = GameManager::Instance;
  // The loop also runs out after the level has ended, and the flag keeps that from being reported
  // as a failure. A limit of 0 skips the loop and comes straight here.
  if (LevelTime == 0 && gm && !gm->IsGameEnded) FailLevel(FailReason::kTimeUp);
}

void FailLevel(const std::string& reason) {
  // Reported first, so that the reason is given before LevelFail starts to open the fail panel.
  if (FailReason* shown = FailReason::Instance) shown->Report(reason);
  if (PlayUI::Instance) PlayUI::Instance->LevelFail();
}

void PlayUI::WriteCounter() {
  const LevelItem* level = Selected();
  SetText(TotalPeopleToRescueText,
          std::to_string(TotalRescued) + "/" + std::to_string(level ? level->NoOfPassengersToPick : 0));
}

void PlayUI::UpdatePeopleText() {
  // Not capped at the number wanted; OutcomeCard reads this same total when its panel shows.
  TotalRescued += 1;
  WriteCounter();
}

// A boat pick-up point carries two people.
void PlayUI::UpdatePassengerText() {
  TotalRescued += 2;
  WriteCounter();
}

}  // namespace game
