/*
 * Loads the stored volumes and control choice into a settings panel at its start, then passes on
 * each change as the player makes it. Slider moves go to SoundManager, while the three control
 * buttons share one routine that sets the engine's mode, moves the light and writes the preference
 * keys. Those keys carry the choice to the next start, where they are tested in a fixed order.
 */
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
#include "game/menu/settings_controls.h"

namespace game {

namespace {

// This panel's defaults where a key is absent: full volume, no control chosen.
constexpr float kViewVolumeWhenAbsent = 1;
// With no control key stored no branch of SetDefaults is taken, so the mode and the glows stay as
// they were; the menu's pop-up falls back to the arrows instead.
constexpr int kViewArrowWhenAbsent = 0;

}  // namespace

void SettingsView::Start() {
  GameManager* gm = GameManager::Instance;
  if (currency && gm) currency->SetText(std::to_string(gm->Currency));
  SetDefaults();
}

void SettingsView::Update() {
  if (engine::GetInput().BackKeyDown()) OnBackButtonClicked();
}

void SettingsView::SetDefaults() {
  engine::Preferences& prefs = Prefs();
  BindVolume(bgMusicVolume, prefs.GetFloat(PrefKeys::BG_MUSIC_VOLUME, kViewVolumeWhenAbsent),
             [this] { OnBgMusicVolumeSliderClick(); });
  BindVolume(soundVolume, prefs.GetFloat(PrefKeys::SOUND_VOLUME, kViewVolumeWhenAbsent),
             [this] { OnSoundVolumeSliderClick(); });
  if (prefs.GetInt(PrefKeys::STEERING_CONTROL, 0) == 1) {
    engine::SetMobileControlMode(engine::MobileControlMode::SteeringWheel);
    SetActive(steeringWheelGlow, true);
  } else if (prefs.GetInt(PrefKeys::ARROW_CONTROL, kViewArrowWhenAbsent) == 1) {
    engine::SetMobileControlMode(engine::MobileControlMode::ArrowButtons);
    SetActive(arrowButtonsGlow, true);
  } else if (prefs.GetInt(PrefKeys::TILT_CONTROL, 0) == 1) {
    // The menu's pop-up reads this same key as Tilt, so the mode a stored 1 gives depends on which
    // panel loaded it last.
    engine::SetMobileControlMode(engine::MobileControlMode::Joystick);
    SetActive(joyStickGlow, true);
  }
}

// Each move makes the call that the menu's pop-up keeps for its save control.
void SettingsView::OnBgMusicVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance; sound && bgMusicVolume)
    sound->SetBackgroundMusicVolume(bgMusicVolume->Value());
}

void SettingsView::OnSoundVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance; sound && soundVolume)
    sound->SetSoundVolume(soundVolume->Value());
}

void SettingsView::Choose(engine::MobileControlMode mode, const ObjRef& glow, const char* key) {
  engine::SetMobileControlMode(mode);
  LightOnly(glow, {&steeringWheelGlow, &arrowButtonsGlow, &joyStickGlow});
  PlayClick();
  // The two keys that go off are stored before the one that comes on.
  engine::Preferences& prefs = Prefs();
  // This compares addresses, not text, and only spares the chosen key a passing 0. Choosing the
  // arrows writes tilt 0, steering 0, then arrow 1.
  for (const char* other : {PrefKeys::TILT_CONTROL, PrefKeys::STEERING_CONTROL, PrefKeys::ARROW_CONTROL})
    if (other != key) prefs.SetInt(other, 0);
  prefs.SetInt(key, 1);
}

void SettingsView::OnSteeringWheelButtonClick() {
  Choose(engine::MobileControlMode::SteeringWheel, steeringWheelGlow, PrefKeys::STEERING_CONTROL);
}

void SettingsView::OnArrowControlButtonClick() {
  Choose(engine::MobileControlMode::ArrowButtons, arrowButtonsGlow, PrefKeys::ARROW_CONTROL);
}

void SettingsView::OnTiltButtonClick() { Choose(engine::MobileControlMode::Joystick, joyStickGlow, PrefKeys::TILT_CONTROL); }

void SettingsView::OnBackButtonClicked() {
  GameManager* gm = GameManager::Instance;
  if (gm) gm->LogDebug("QuitNo Clicked");
  PlayClick();
  // The flag needs a GameManager, but the panel is hidden with or without one.
  if (gm) gm->IsSettingsOn = false;
  SetActive(settingsPanel, false);
}

}  // namespace game
