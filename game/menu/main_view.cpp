// MainView: panels, pop-ups, the scene start, the back key, quit, privacy,
// free cash and the cash display.
#include "game/menu/main_view.h"
#include "engine/i18n/message.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/ui_navigation.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"
#include "game/menu/assists_view.h"
#include "game/menu/controls_view.h"
#include "game/menu/menu_values.h"

namespace game {

namespace {

engine::Vec3 Uniform(float s) { return {s, s, s}; }

}  // namespace

// --- animations --------------------------------------------------------------------

void MainView::Animate(engine::GameObject& obj, engine::TweenHandle handle) {
  // The first animation of an object creates its entry here, with an empty handle. The new tween
  // already exists when this runs, being the argument; killing the old one before its handle is
  // overwritten matters, since afterwards nothing here could stop it.
  engine::TweenHandle& running = running_[&obj];
  running.Kill();
  running = handle;
  // Menu animations go on whatever the time scale; the menu sets it to 1 anyway.
  running.SetRealTime(true);
}

void MainView::GoTo(MenuPanel panel) {
  // The slide comes before Show because Current() must still name the outgoing panel. `panel` must
  // differ from the current one: otherwise both animations get the same object, and the second,
  // which moves it away, replaces the first.
  AdjustPanels(panels_.Object(panel), panels_.Object(panels_.Current()));
  panels_.Show(panel);
}

void MainView::OpenPopUp(MenuOverlay overlay) {
  PopUpOnPanel(panels_.Object(overlay));
  panels_.Open(overlay);
}

void MainView::AdjustPanels(const ObjRef& InPanel, const ObjRef& OutPanel) {
  // Both start together; each replaces what still moves its panel.
  if (engine::GameObject* in = InPanel.Get())
    Animate(*in, engine::Tweens().MoveLocalY(*in, MenuValues::kPanelShown, EaseTime, EaseIn, true));
  if (engine::GameObject* out = OutPanel.Get())
    Animate(*out, engine::Tweens().MoveLocalY(*out, MenuValues::kPanelAway, EaseTime, EaseOut, true));
}

void MainView::PopUpOnPanel(const ObjRef& InPanel) {
  if (engine::GameObject* obj = InPanel.Get())
    Animate(*obj, engine::Tweens().ScaleTo(*obj, Uniform(MenuValues::kPopUpScale), MenuValues::kPopTime, EaseIn));
}

void MainView::PopUpOffPanel(const ObjRef& InPanel) {
  if (engine::GameObject* obj = InPanel.Get())
    Animate(*obj, engine::Tweens().ScaleTo(*obj, Uniform(0), MenuValues::kPopTime, EaseIn));
}

// Grows the message and leaves the shrinking to a delayed call. HideNotification shrinks
// NewVehicleUnlockedMsg whatever was passed in here, so another object would stay on screen.
void MainView::PopUpOnOffPanel(const ObjRef& InPanel) {
  if (engine::GameObject* obj = InPanel.Get())
    Animate(*obj, engine::Tweens().ScaleTo(*obj, Uniform(MenuValues::kNotificationScale),
                                           MenuValues::kNotificationTime, EaseIn));
  Invoke("HideNotification", MenuValues::kNotificationShownFor, [this] { HideNotification(); });
}

void MainView::HideNotification() {
  // A no-cash message shrunk here (one opened within the notification's 2 s)
  // is no longer shown: its flag goes with it, or it would swallow a back key.
  ClosePopUp(MenuOverlay::NoCash);
  PopUpOffPanel(NewVehicleUnlockedMsg);
}

// DummyPanel takes the outgoing place, as at the scene start there is no earlier panel to slide
// away.
void MainView::SetMainMenu() { AdjustPanels(MainMenuPanel, DummyPanel); }

// Moves the panel only; Start has recorded Levels in the panel model by the time this delayed call
// runs.
void MainView::SetLevelSelection() { AdjustPanels(LevelsPanel, DummyPanel); }

// --- scene start ---------------------------------------------------------------------

void MainView::Start() {
  // The objects are placed first because GoTo, OpenPopUp and ClosePopUp find what to animate
  // through panels_.Object.
  panels_.Place(MenuPanel::MainMenu, MainMenuPanel);
  panels_.Place(MenuPanel::Boats, BoatPanel);
  panels_.Place(MenuPanel::Levels, LevelsPanel);
  panels_.Place(MenuOverlay::Privacy, PrivacyPanel);
  panels_.Place(MenuOverlay::Settings, SettingsPanel);
  panels_.Place(MenuOverlay::NoCash, NoCashAvailableMsg);
  panels_.Place(MenuOverlay::WatchAd, WatchAdPopUp);
  panels_.Place(MenuOverlay::Quit, QuitPopUp);
  panels_.Place(MenuOverlay::PressAgain, PressAgainMsg);

  Rt().SetTimeScale(1);
  // A missing key reads as 0 and so counts as not accepted. OnAcceptClick stores 1; closing the
  // notice by the back key stores nothing, so it opens again at the next menu start.
  if (Prefs().GetInt(PrefKeys::PRIVACY, 0) == 0) {
    SetActive(PrivacyPanel, true);
    panels_.OpenFirstRunNotice();
  }
  if (SoundManager* sound = SoundManager::Instance) {
    sound->StartMainMenuLoop();
    sound->StopWavesLoop();
    sound->StopGamePlayLoop();
  }
  SetSettingsData();
  // Must precede CheckLevelsStatus below: this sets the GameManager's SelectedVehicle, and the
  // best times on the level buttons are looked up by that boat's name.
  SetVehicleDefaults();
  WriteCash();
  GameManager* gm = GameManager::Instance;
  if (gm && gm->IsNextLevelCicked) {
    // Cleared as it is used, so that one request opens the level list once and a later menu start
    // shows the main menu.
    gm->IsNextLevelCicked = false;
    // Going back from the levels to the boats does not switch the previews, so the boat has to be
    // on already when the menu starts at the level list.
    SetActive(BoatAndCamera, true);
    CheckLevelsStatus();
    GetMaxLevelUnlockedIndex();
    Invoke("SetLevelSelection", MenuValues::kLevelSelectionDelay, [this] { SetLevelSelection(); });
    // Recorded at once although the slide waits for its delay, so a back key pressed in between
    // already acts on the level list.
    panels_.Show(MenuPanel::Levels);
  } else {
    Invoke("SetMainMenu", MenuValues::kMainMenuDelay, [this] { SetMainMenu(); });
  }
  if (gm && gm->IsGameFirstLoop) {
    SetActive(HandPng, true);
    gm->IsGameFirstLoop = false;
  }
}

void MainView::WriteCash() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  for (engine::Text* t : {CashTextMainMenu, CashTextLevelsPanel, CashTextBoatPanel})
    if (t) t->SetMessage(engine::Tr("{1} xp", std::to_string(gm->Currency)));
}

// --- every frame ----------------------------------------------------------------------

void MainView::Update() {
  if (engine::GetInput().BackKeyDown()) {
    // Gathered only when the back key goes down, and handed to the panel model just before
    // HandleBackKey asks it what to do. With an ad showing, the Controls and Assists pages are not
    // asked, and the key goes straight to HandleBackKey.
    bool ad = false;
    if (HuaweiAdsManager* ads = HuaweiAdsManager::Instance) {
      if (auto* reward = ads->rewardAdManager.Get()) ad = ad || reward->IsShowing();
      if (auto* interstitial = ads->interstitialAdManager.Get()) ad = ad || interstitial->IsShowing();
    }
    engine::GameObject* window = MoreGamesWindow.Get();
    panels_.SetCovers(ad, window && window->ActiveInHierarchy());
    // The Controls page sits over everything the menu's own order knows; an
    // ad sits over it too.
    if (ad || !((Controls && Controls->TakeBackKey()) || (Assists && Assists->TakeBackKey()))) HandleBackKey();
  }
  // The keys' focus stays on what the player is choosing from.
  engine::UiNavigation::Of(Rt()).SetScope(panels_.TopObject());
  // Away from the window the menu only goes quiet; it waits as it was.
  if (SoundManager* sound = SoundManager::Instance) sound->SetMusicMuted(!engine::GetInput().HasFocus());
  GameManager* gm = GameManager::Instance;
  // The reward flag is polled here and cleared at once, so the cash texts are rewritten once for
  // each time it is found set.
  if (gm && gm->IsVideoRewardEarned) {
    gm->IsVideoRewardEarned = false;
    WriteCash();
  }
}

void MainView::HandleBackKey() {
  // The panel model decides what the key means from what is on top; the switch below only carries
  // that out.
  const BackAction action = panels_.Back();
  // Returns before the click, so an ignored key is silent.
  if (action == BackAction::Ignore) return;
  PlayClick();
  switch (action) {
    case BackAction::Ignore: break;
    case BackAction::CloseMoreGames: SetActive(MoreGamesWindow, false); break;
    case BackAction::CloseSettings: CloseSettings(); break;
    case BackAction::CloseWatchAd: ClosePopUp(MenuOverlay::WatchAd); break;
    case BackAction::CloseNoCash: ClosePopUp(MenuOverlay::NoCash); break;
    case BackAction::ToBoats: OnBackClicked(2); break;
    case BackAction::ToMainMenu: OnBackClicked(1); break;
    case BackAction::ClosePrivacy: ShowPrivacy(false); break;
    case BackAction::CloseQuit: ClosePopUp(MenuOverlay::Quit); break;
    case BackAction::Quit:
      GameLog().Info("Quittttting");
      engine::GetPlatform().Quit();
      break;
    case BackAction::PressAgain: (void)StartRoutine("PressBackWait", PressBackWait()); break;
  }
}

void MainView::CloseSettings() {
  ClosePopUp(MenuOverlay::Settings);
  if (SoundManager* sound = SoundManager::Instance) sound->SetPreviuosValues();
}

void MainView::ClosePopUp(MenuOverlay overlay) {
  PopUpOffPanel(panels_.Object(overlay));
  panels_.Close(overlay);
}

void MainView::Describe(engine::Json& state) const { state["menu"] = panels_.Describe(); }

// Runs as a routine so that the window closes by itself. CanQuitGame reads this overlay's flag, so
// the time to press again lasts as long as the overlay is recorded open.
engine::Routine<> MainView::PressBackWait() {
  OpenPopUp(MenuOverlay::PressAgain);
  co_await engine::WaitForSeconds(MenuValues::kPressBackWait);
  ClosePopUp(MenuOverlay::PressAgain);
}

void MainView::ShowPrivacy(bool on) {
  SetActive(PrivacyPanel, on);
  if (on) panels_.Open(MenuOverlay::Privacy);
  else panels_.Close(MenuOverlay::Privacy);
}

// --- panel navigation ----------------------------------------------------------------

void MainView::OnMainMenuPlayButtonClicked() {
  PlayClick();
  GoTo(MenuPanel::Boats);
  Invoke("ShowBoat", MenuValues::kPreviewSwitchDelay, [this] { ShowBoat(); });
}

void MainView::OnBoatSelectionPlayClicked() {
  PlayClick();
  GoTo(MenuPanel::Levels);
  // The order matters: CheckLevelsStatus labels every unlocked level kCompleted, then
  // GetMaxLevelUnlockedIndex relabels the last of the leading run kNew. With three unlocked from
  // the start, the first two end as completed and the third as new; swapped, all three would read
  // completed.
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

// `b` names the destination: 0 asks about quitting, 1 leads to the main menu, 2 to the boats. Only
// 1 swaps the preview back to the character, since the level list and the boat panel share the
// boat preview. Other values only click.
void MainView::OnBackClicked(int b) {
  PlayClick();
  switch (b) {
    case 0:
      OpenPopUp(MenuOverlay::Quit);
      GameLog().Info("Quit");
      break;
    case 1:
      GoTo(MenuPanel::MainMenu);
      Invoke("ShowCharacter", MenuValues::kPreviewSwitchDelay, [this] { ShowCharacter(); });
      break;
    case 2:
      GoTo(MenuPanel::Boats);
      break;
    default:
      break;
  }
}

void MainView::ShowBoat() {
  SetActive(CharacterAndCamera, false);
  SetActive(BoatAndCamera, true);
}

void MainView::ShowCharacter() {
  SetActive(BoatAndCamera, false);
  SetActive(CharacterAndCamera, true);
}

// --- quit, privacy, free cash ----------------------------------------------------------

void MainView::OnExitClick() {
  OpenPopUp(MenuOverlay::Quit);
}

// 1 is yes and 0 is no; any other value leaves the pop-up open.
void MainView::OnExitYesNoClick(int i) {
  PlayClick();
  if (i == 1) {
    engine::GetPlatform().Quit();
  } else if (i == 0) {
    ClosePopUp(MenuOverlay::Quit);
  }
}

void MainView::OnPrivacyPolicyButtonClicked() {
  PlayClick();
  ShowPrivacy(true);
}

void MainView::OnAcceptClick() {
  PlayClick();
  Prefs().SetInt(PrefKeys::PRIVACY, 1);
  ShowPrivacy(false);
}

void MainView::OnFreeCashClicked() {
  PlayClick();
  OpenPopUp(MenuOverlay::WatchAd);
}

void MainView::OnWatchAdClicked() {
  PlayClick();
  ClosePopUp(MenuOverlay::WatchAd);
  WatchVideo();
}

void MainView::WatchVideo() {
  // Without a network the player gets a toast instead of an ad request. The pop-up is already
  // closing by then, as OnWatchAdClicked closes it first.
  if (engine::GetPlatform().InternetReachability() != engine::Reachability::NotReachable) {
    if (HuaweiAdsManager* ads = HuaweiAdsManager::Instance) ads->ShowFreeCash();
  } else {
    engine::GetPlatform().ShowToast(MenuValues::kNoInternet);
  }
}

void MainView::OnWatchAdNoClicked() {
  PlayClick();
  ClosePopUp(MenuOverlay::WatchAd);
}

void MainView::OnRateUsButtonClicked() { PlayClick(); }

void MainView::OnMoreFunButtonClicked() { PlayClick(); }

// Only logs. The exact comparison fails while the panel is even a fraction away from 0.
void MainView::CheckForHomeCross() {
  engine::GameObject* menu = MenuPannel.Get();
  if (menu && menu->ActiveInHierarchy() && menu->GetTransform().LocalPosition().y == 0)
    GameLog().Info("pos is =0");
}

}  // namespace game
