#pragma once
// A settings panel of its own, without quality or save control: every change
// takes effect and is stored at once, volumes included (the live mixer follows
// only when the sound manager next loads the stored values). Its third control
// choice, stored under "_TiltControl", selects the joystick. The back key closes
// it. Nothing in the game places it.
#include "engine/core/behaviour.h"
#include "engine/input/mobile_control_mode.h"
#include "game/core/object_ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SettingsView : public engine::Behaviour {
 public:
  engine::Text* currency = nullptr;
  ObjRef settingsPanel;
  ObjRef steeringWheelGlow;
  ObjRef arrowButtonsGlow;
  ObjRef joyStickGlow;
  engine::Slider* bgMusicVolume = nullptr;
  engine::Slider* soundVolume = nullptr;

  void SetDefaults();
  void OnBgMusicVolumeSliderClick();
  void OnSoundVolumeSliderClick();
  void OnSteeringWheelButtonClick();
  void OnArrowControlButtonClick();
  void OnTiltButtonClick();
  void OnBackButtonClicked();

  void Start() override;
  void Update() override;

 private:
  // Shows the chosen control and stores its key as 1, the other two as 0.
  void Choose(engine::MobileControlMode mode, const ObjRef& glow, const char* key);
};

}  // namespace game
