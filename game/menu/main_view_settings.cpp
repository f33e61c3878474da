// MainView: the settings pop-up. Volumes are heard at once; control mode and
// quality are only applied and everything is only stored by the save control.
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"
#include "game/menu/main_view.h"
#include "game/menu/menu_values.h"
#include "game/menu/settings_controls.h"

namespace game {

namespace {

// The menu's defaults where a key is absent.
constexpr float kVolumeWhenAbsent = 0;
// With none of the three control keys stored, the steering test fails and the arrow test passes,
// so a first opening lights ArrowGlow.
constexpr int kArrowWhenAbsent = 1;
constexpr int kQualityWhenAbsent = 1;

// The quality level a name stands for, or -1.
int QualityOf(const std::string& name) {
  // The 3 is the number of entries in kQualityNames; the steps by `% 3` and the range test on a
  // stored quality rely on it too.
  for (int level = 0; level < 3; ++level)
    if (name == MenuValues::kQualityNames[level]) return level;
  return -1;
}

// A glow is on by its own switch, whatever the pop-up around it shows.
bool IsOn(const ObjRef& glow) {
  engine::GameObject* obj = glow.Get();
  // A missing object counts as off, so saving passes on to the next glow.
  return obj && obj->ActiveSelf();
}

}  // namespace

void MainView::OnSettingsButtonClicked() {
  PlayClick();
  OpenPopUp(MenuOverlay::Settings);
  SetSettingsData();
}

// Loads from the preferences, and applies what it finds to the engine as well as showing it, so
// opening the pop-up already sets the stored control mode and quality.
void MainView::SetSettingsData() {
  engine::Preferences& prefs = Prefs();
  BindVolume(BgMusicVolume, prefs.GetFloat(PrefKeys::BG_MUSIC_VOLUME, kVolumeWhenAbsent),
             [this] { OnBgMusicVolumeSliderClick(); });
  BindVolume(SoundVolume, prefs.GetFloat(PrefKeys::SOUND_VOLUME, kVolumeWhenAbsent),
             [this] { OnSoundVolumeSliderClick(); });

  auto choose = [this](engine::MobileControlMode mode, const ObjRef& glow) {
    engine::SetMobileControlMode(mode);
    LightOnly(glow, {&SteeringGlow, &ArrowGlow, &TiltGlow});
  };
  // The first key that reads 1 wins. An absent arrow key also reads 1, so tilt is reached only
  // when the arrow key is stored as something else: tilt 1 with no arrow key still gives the
  // arrows.
  if (prefs.GetInt(PrefKeys::STEERING_CONTROL, 0) == 1)
    choose(engine::MobileControlMode::SteeringWheel, SteeringGlow);
  else if (prefs.GetInt(PrefKeys::ARROW_CONTROL, kArrowWhenAbsent) == 1)
    choose(engine::MobileControlMode::ArrowButtons, ArrowGlow);
  else if (prefs.GetInt(PrefKeys::TILT_CONTROL, 0) == 1)
    choose(engine::MobileControlMode::Tilt, TiltGlow);

  const int quality = prefs.GetInt(PrefKeys::QUALITY, kQualityWhenAbsent);
  // The stored number indexes kQualityNames, so one outside 0 to 2 is ignored, leaving both the
  // engine's level and the shown name as they were.
  if (quality >= 0 && quality <= 2) {
    engine::GetPlatform().SetQualityLevel(quality);
    if (GraphicsText) GraphicsText->SetText(MenuValues::kQualityNames[quality]);
  }
}

void MainView::OnBgMusicVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance; sound && BgMusicVolume)
    sound->ChangeMusicVolume(BgMusicVolume->Value());
}

void MainView::OnSoundVolumeSliderClick() {
  if (SoundManager* sound = SoundManager::Instance; sound && SoundVolume)
    sound->ChangeSoundVolume(SoundVolume->Value());
}

// Only the light moves here. The lit glow is itself the pending choice, which
// OnSaveSettingsButtonClick reads back.
void MainView::OnSteeringWheelButtonClick() {
  LightOnly(SteeringGlow, {&SteeringGlow, &ArrowGlow, &TiltGlow});
  PlayClick();
}

void MainView::OnArrowControlButtonClick() {
  LightOnly(ArrowGlow, {&SteeringGlow, &ArrowGlow, &TiltGlow});
  PlayClick();
}

void MainView::OnTiltButtonClick() {
  LightOnly(TiltGlow, {&SteeringGlow, &ArrowGlow, &TiltGlow});
  PlayClick();
}

void MainView::OnNextGraphicsButtonClick() {
  PlayClick();
  if (!GraphicsText) return;
  // The shown name is the only record of the pending level. From "High", level 2, the next is (2 +
  // 1) % 3 = 0, "Low"; a text that is no quality name gives -1 and stays.
  const int level = QualityOf(GraphicsText->GetText());
  if (level >= 0) GraphicsText->SetText(MenuValues::kQualityNames[(level + 1) % 3]);
}

void MainView::OnPreviousGraphicsButtonClick() {
  PlayClick();
  if (!GraphicsText) return;
  const int level = QualityOf(GraphicsText->GetText());
  // Adding 2 steps back by one without going negative: "Low" gives (0 + 2) % 3 = 2, "High", where
  // 0 - 1 would leave a remainder of -1.
  if (level >= 0) GraphicsText->SetText(MenuValues::kQualityNames[(level + 2) % 3]);
}

void MainView::OnSaveSettingsButtonClick() {
  engine::Preferences& prefs = Prefs();
  if (const int level = GraphicsText ? QualityOf(GraphicsText->GetText()) : -1; level >= 0) {
    engine::GetPlatform().SetQualityLevel(level);
    prefs.SetInt(PrefKeys::QUALITY, level);
  }
  // Writes all three keys, since a 1 left over from an earlier choice could win when
  // SetSettingsData tests them in order.
  auto store = [&prefs](engine::MobileControlMode mode, int tilt, int steering, int arrow) {
    engine::SetMobileControlMode(mode);
    prefs.SetInt(PrefKeys::TILT_CONTROL, tilt);
    prefs.SetInt(PrefKeys::STEERING_CONTROL, steering);
    prefs.SetInt(PrefKeys::ARROW_CONTROL, arrow);
  };
  // With no glow lit, the mode and the stored keys stay untouched.
  if (IsOn(ArrowGlow)) store(engine::MobileControlMode::ArrowButtons, 0, 0, 1);
  else if (IsOn(SteeringGlow)) store(engine::MobileControlMode::SteeringWheel, 0, 1, 0);
  else if (IsOn(TiltGlow)) store(engine::MobileControlMode::Tilt, 1, 0, 0);
  if (SoundManager* sound = SoundManager::Instance) {
    if (BgMusicVolume) sound->SetBackgroundMusicVolume(BgMusicVolume->Value());
    if (SoundVolume) sound->SetSoundVolume(SoundVolume->Value());
  }
  PlayClick();
  ClosePopUp(MenuOverlay::Settings);
}

}  // namespace game
