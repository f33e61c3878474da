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
  // What is on screen. The flags below are its fields under the menu's names,
  // read and (by tests) written through; the menu itself changes them only
  // through the model.
  MenuPanels Panels;
  bool& IsSettingsOn = Panels.IsSettingsOn;
  bool& IsQuitOn = Panels.IsQuitOn;
  bool& IsLevelSelectionOn = Panels.IsLevelSelectionOn;
  bool& IsVehicleSelectionOn = Panels.IsVehicleSelectionOn;
  bool& IsUnlockAllOn = Panels.IsUnlockAllOn;
  bool& IsPrivacyOn = Panels.IsPrivacyOn;
  bool& IsWatchAdOn = Panels.IsWatchAdOn;
  bool& CanQuitGame = Panels.CanQuitGame;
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

  // Navigation.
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
  void ClosePopUp(MenuOverlay overlay);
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
