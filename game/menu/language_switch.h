#pragma once
// The settings' Language control: its caption names the language shown, in
// that language ("Deutsch", "日本語"), so a player finds their own whatever is
// on screen; a press takes the next language the game offers, shows it from
// the next frame and keeps it under "desktop.language" (language_choice.h).
#include "engine/core/behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LanguageSwitch : public engine::Behaviour {
 public:
  engine::Text* Caption = nullptr;

  void OnLanguageClick();
  void OnEnable() override;

 private:
  void Show();
};

}  // namespace game
