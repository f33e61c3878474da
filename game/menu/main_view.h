#pragma once
// The main menu scene's behaviour, on the menu's root object. Three full-screen
// panels slide vertically (main menu, boat selection, level selection); pop-ups
// grow from scale 0 and shrink back to it; the back key walks back through
// whatever is on screen, and on the bare main menu opens a press-again-to-quit
// window. It also runs the boat carousel with the purchase, the level list with
// the pre-selected level, and the settings pop-up.
//
// Panels sit at local height 0 on screen and -3000 away. Pop-ups are hidden by
// scale 0, never by deactivation. Every handler of an on-screen control plays
// the click sound; the scene binds each control to the operation of the same
// name.
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/core/inspectable.h"
#include "game/core/object_ref.h"
#include "game/menu/menu_panels.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class AssistsView;
class ControlsView;

class MainView : public engine::Behaviour, public engine::Inspectable {
 public:
  // --- navigation ---------------------------------------------------------------
  ObjRef MenuPannel;
  ObjRef DummyPanel;
  ObjRef MainMenuPanel;
  ObjRef BoatPanel;
  ObjRef LevelsPanel;
  ObjRef SettingsPanel;
  ObjRef PrivacyPanel;
  ObjRef LoadingPanel;
  ObjRef CharacterAndCamera;
  ObjRef BoatAndCamera;
  engine::Ease EaseIn = engine::Ease::OutBack;
  engine::Ease EaseOut = engine::Ease::InQuad;
  engine::Text* CashTextMainMenu = nullptr;
  engine::Text* CashTextBoatPanel = nullptr;
  engine::Text* CashTextLevelsPanel = nullptr;
  ObjRef HandPng;
  ObjRef NoCashAvailableMsg;
  ObjRef NewVehicleUnlockedMsg;
  ObjRef WatchAdPopUp;
  ObjRef QuitPopUp;
  ObjRef PressAgainMsg;
  // The cross-promotion window ("More Games"), opened over the whole menu.
  ObjRef MoreGamesWindow;
  // The desktop's Controls page, which takes the back key first while open.
  ControlsView* Controls = nullptr;
  // The Assists page, which takes the back key first while open.
  AssistsView* Assists = nullptr;
 private:
  MenuPanels panels_;

 public:
  // What is on screen (menu_panels.h). The flags below are its fields under
  // the menu's names, read-only: GoTo, OpenPopUp and ClosePopUp change them,
  // each with the animation that shows the change.
  const MenuPanels& Panels() const { return panels_; }
  const bool& IsSettingsOn = panels_.Flag(MenuOverlay::Settings);
  const bool& IsQuitOn = panels_.Flag(MenuOverlay::Quit);
  const bool& IsLevelSelectionOn = panels_.Flag(MenuPanel::Levels);
  const bool& IsVehicleSelectionOn = panels_.Flag(MenuPanel::Boats);
  const bool& IsUnlockAllOn = panels_.Flag(MenuOverlay::NoCash);
  const bool& IsPrivacyOn = panels_.Flag(MenuOverlay::Privacy);
  const bool& IsWatchAdOn = panels_.Flag(MenuOverlay::WatchAd);
  const bool& CanQuitGame = panels_.Flag(MenuOverlay::PressAgain);
  float EaseTime = 0.5f;

  // --- boat selection -------------------------------------------------------------
  ObjRef BoatPlayButton;
  engine::Image* SpeedFillBar = nullptr;
  engine::Image* AcceleraionFillBar = nullptr;
  engine::Image* HandlingFillBar = nullptr;
  ObjRef OwnedText;
  ObjRef PriceObject;
  ObjRef BuyButton;
  engine::Text* VehiclePriceText = nullptr;
  ObjRefs Vehicles;
  int SelectedVehicleIndex = 0;

  // --- level selection --------------------------------------------------------------
  ObjRefs Levels;
  ObjRefs LevelButtonGlow;
  engine::Text* LevelsDescriptionText = nullptr;
  int MaxLevelUnlockedIndex = 0;

  // --- settings -------------------------------------------------------------------------
  engine::Slider* BgMusicVolume = nullptr;
  engine::Slider* SoundVolume = nullptr;
  engine::Text* GraphicsText = nullptr;
  ObjRef TiltGlow;
  ObjRef SteeringGlow;
  ObjRef ArrowGlow;

  // Navigation. GoTo slides `panel` in and the current one out, and records
  // it; OpenPopUp and ClosePopUp pop an overlay on or off and record that.
  void GoTo(MenuPanel panel);
  void OpenPopUp(MenuOverlay overlay);
  void ClosePopUp(MenuOverlay overlay);
  // The privacy notice is switched on and off rather than popped.
  void ShowPrivacy(bool on);
  void AdjustPanels(const ObjRef& InPanel, const ObjRef& OutPanel);
  void PopUpOnPanel(const ObjRef& InPanel);
  void PopUpOffPanel(const ObjRef& InPanel);
  void PopUpOnOffPanel(const ObjRef& InPanel);
  void HideNotification();
  void SetMainMenu();
  void SetLevelSelection();
  void OnMainMenuPlayButtonClicked();
  void OnBoatSelectionPlayClicked();
  void OnBackClicked(int b);
  void ShowBoat();
  void ShowCharacter();
  void OnExitClick();
  void OnExitYesNoClick(int i);
  void OnPrivacyPolicyButtonClicked();
  void OnAcceptClick();
  void OnFreeCashClicked();
  void OnWatchAdClicked();
  void OnWatchAdNoClicked();
  void WatchVideo();
  void OnRateUsButtonClicked();
  void OnMoreFunButtonClicked();
  void CheckForHomeCross();

  // Boat selection.
  void SetVehicleDefaults();
  void SetVehicleProperties();
  void NextButtonClick();
  void PreviousClick();
  void OnBuyButtonYesClicked();

  // Level selection.
  void CheckLevelsStatus();
  void GetMaxLevelUnlockedIndex();
  void SetLevelsData();
  void OnLevelButtonClick(int level);
  void OnScrollRectClick();
  void OnLevelSelectionPlayClicked();
  void LoadLevel();

  // Settings.
  void OnSettingsButtonClicked();
  void SetSettingsData();
  void OnBgMusicVolumeSliderClick();
  void OnSoundVolumeSliderClick();
  void OnSteeringWheelButtonClick();
  void OnArrowControlButtonClick();
  void OnTiltButtonClick();
  void OnNextGraphicsButtonClick();
  void OnPreviousGraphicsButtonClick();
  void OnSaveSettingsButtonClick();

  void Start() override;
  void Update() override;
  // The panel model ("menu": panel, overlays, top), for state dumps.
  void Describe(engine::Json& state) const override;

 private:
  engine::Routine<> PressBackWait();
  void HandleBackKey();
  void CloseSettings();
  void WriteCash();
  // Shows the boat `step` places on round the carousel (1 next, -1 previous)
  // from the first one shown, searching from the side it moves away from.
  void StepVehicle(int step);
  // A new animation of an object takes over from the one still running on it,
  // so a pop-up closed while it still grows shrinks from where it got to.
  void Animate(engine::GameObject& obj, engine::TweenHandle handle);

  std::unordered_map<const engine::GameObject*, engine::TweenHandle> running_;
  engine::TweenHandle shake_;
  ObjRef shakeTarget_;
};

}  // namespace game
