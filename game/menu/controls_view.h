#pragma once
// The Controls page, reached from the settings pop-up: every action with its
// key and its pad button. Pressing one waits for the new key or button; one
// that another action wanted at the same moment already has is refused with
// a warning naming that action, and so is one kept for the menus (Escape,
// Enter, the arrows, F11; the d-pad, Back, Guide). Rumble on or off, the
// interface's size (100 % to 200 % in steps, round again), and a reset of the
// controls to their defaults (the size stays: it is no control). Each change applies at once and is stored under the
// desktop's own keys (desktop_controls.h), never the settings' six.
//
// The back key closes the page (or stops a wait) before anything under it;
// MainView asks it first.
#include <array>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/i18n/message.h"
#include "engine/input/bindings.h"
#include "game/core/actions.h"
#include "game/core/desktop_controls.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class ControlsView : public engine::Behaviour {
 public:
  ObjRef ControlsPanel;
  engine::Text* Message = nullptr;
  engine::Text* RumbleText = nullptr;
  engine::Text* ScaleText = nullptr;
  // Per action, in kActions order: the captions of its two buttons
  // (the pad's is null for an action that rides the stick or the triggers).
  std::array<engine::Text*, kActionCount> KeyTexts{};
  std::array<engine::Text*, kActionCount> PadTexts{};

  bool IsControlsOn() const;
  void OnControlsButtonClicked();
  void OnKeyBindClicked(int action);
  void OnPadBindClicked(int action);
  void OnRumbleClicked();
  void OnScaleClicked();
  void OnResetControlsClicked();
  void OnControlsBackClicked();
  // The back key: stops a wait, else closes the page. False when the page is
  // not open, so the menu's own precedence takes the key.
  bool TakeBackKey();

  void Update() override;

 private:
  struct Wait {
    engine::ActionId action;
    bool pad;
    bool armed;  // from the frame after the press that began it
  };
  void Show();
  void Say(const std::string& text);
  void Say(engine::Message text);
  void Stop();
  void TakeKey(int code);
  void TakePad(engine::PadButton button);

  DesktopControls controls_;
  std::optional<Wait> wait_;
};

}  // namespace game
