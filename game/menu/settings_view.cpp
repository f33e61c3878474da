#include "game/menu/settings_view.h"

#include <string>

#include "engine/input/mobile_control_mode.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"

namespace game {

namespace {

// This panel's defaults where a key is absent: full volume, no control chosen.
constexpr float kViewVolumeWhenAbsent = 1;
constexpr int kViewArrowWhenAbsent = 0;

}  // namespace

void SettingsView::Start() {
  GameManager* gm = GameManager::Instance();
  if (currency && gm) currency->SetText(std::to_string(gm->Currency));
  SetDefaults();
}

void SettingsView::Update() {
  if (engine::GetInput().BackKeyDown()) OnBackButtonClicked();
}

void SettingsView::SetDefaults() {
  engine::Preferences& prefs = Prefs();
  if (bgMusicVolume) {
    bgMusicVolume->RemoveAllListeners();
    bgMusicVolume->SetValue(prefs.GetFloat(PrefKeys::BG_MUSIC_VOLUME, kViewVolumeWhenAbsent));
    bgMusicVolume->AddListener([this](float) { OnBgMusicVolumeSliderClick(); });
  }
  if (soundVolume) {
    soundVolume->RemoveAllListeners();
    soundVolume->SetValue(prefs.GetFloat(PrefKeys::SOUND_VOLUME, kViewVolumeWhenAbsent));
    soundVolume->AddListener([this](float) { OnSoundVolumeSliderClick(); });
  }
  if (prefs.GetInt(PrefKeys::STEERING_CONTROL, 0) == 1) {
    engine::SetMobileControlMode(engine::MobileControlMode::SteeringWheel);
    SetActive(steeringWheelGlow, true);
  } else if (prefs.GetInt(PrefKeys::ARROW_CONTROL, kViewArrowWhenAbsent) == 1) {
    engine::SetMobileControlMode(engine::MobileControlMode::ArrowButtons);
    SetActive(arrowButtonsGlow, true);
  } else if (prefs.GetInt(PrefKeys::TILT_CONTROL, 0) == 1) {
    engine::SetMobileControlMode(engine::MobileControlMode::Joystick);
    SetActive(joyStickGlow, true);
  }
}

void SettingsView::OnBgMusicVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance(); sound && bgMusicVolume)
    sound->SetBackgroundMusicVolume(bgMusicVolume->Value());
}

void SettingsView::OnSoundVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance(); sound && soundVolume)
    sound->SetSoundVolume(soundVolume->Value());
}

void SettingsView::OnSteeringWheelButtonClick() {
  engine::SetMobileControlMode(engine::MobileControlMode::SteeringWheel);
  SetActive(steeringWheelGlow, true);
  SetActive(arrowButtonsGlow, false);
  SetActive(joyStickGlow, false);
  PlayClick();
  engine::Preferences& prefs = Prefs();
  prefs.SetInt(PrefKeys::TILT_CONTROL, 0);
  prefs.SetInt(PrefKeys::ARROW_CONTROL, 0);
  prefs.SetInt(PrefKeys::STEERING_CONTROL, 1);
}

void SettingsView::OnArrowControlButtonClick() {
  engine::SetMobileControlMode(engine::MobileControlMode::ArrowButtons);
  SetActive(steeringWheelGlow, false);
  SetActive(arrowButtonsGlow, true);
  SetActive(joyStickGlow, false);
  PlayClick();
  engine::Preferences& prefs = Prefs();
  prefs.SetInt(PrefKeys::TILT_CONTROL, 0);
  prefs.SetInt(PrefKeys::STEERING_CONTROL, 0);
  prefs.SetInt(PrefKeys::ARROW_CONTROL, 1);
}

void SettingsView::OnTiltButtonClick() {
  engine::SetMobileControlMode(engine::MobileControlMode::Joystick);
  SetActive(steeringWheelGlow, false);
  SetActive(arrowButtonsGlow, false);
  SetActive(joyStickGlow, true);
  PlayClick();
  engine::Preferences& prefs = Prefs();
  prefs.SetInt(PrefKeys::STEERING_CONTROL, 0);
  prefs.SetInt(PrefKeys::ARROW_CONTROL, 0);
  prefs.SetInt(PrefKeys::TILT_CONTROL, 1);
}

void SettingsView::OnBackButtonClicked() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LogDebug("QuitNo Clicked");
  PlayClick();
  if (gm) gm->IsSettingsOn = false;
  SetActive(settingsPanel, false);
}

}  // namespace game
