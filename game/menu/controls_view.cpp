/*
 * Lets the player rebind keys and pad buttons, with rumble, interface size and a reset beside
 * them. A bind click stores a Wait and switches menu navigation off; Update then looks for the new
 * input and hands it to TakeKey or TakePad. These refuse it and keep waiting, or store it and call
 * Stop, which ends the wait and gives navigation back. Back presses come through TakeBackKey
 * instead, which Update leaves alone. controls_ is the page's working copy, loaded on opening and
 * saved after each change.
 */
#include "game/menu/controls_view.h"
#include "engine/i18n/message.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/text.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"

namespace game {

namespace {

// What a pad button is called on the pad the player used last.
std::string PadName(engine::PadButton b) {
  const engine::Input* input = engine::Runtime::Current().FindService<engine::Input>();
  // Without an input service the Xbox names are used.
  return std::string(engine::Label(b, input ? input->Layout() : engine::PadLayout::Xbox));
}

const char* KeptFor(int code) {
  if (code == engine::keys::Escape) return "the back key";
  if (code == engine::keys::F11) return "fullscreen";
  if (code == engine::keys::Enter || code == engine::keys::KeypadEnter) return "pressing the menus' buttons";
  // The fallback for every other code, so it suits only keys already known to be reserved.
  return "walking, steering and the menus";
}

}  // namespace

bool ControlsView::IsControlsOn() const {
  const engine::GameObject* panel = ControlsPanel.Get();
  return panel && panel->ActiveSelf();
}

void ControlsView::OnControlsButtonClicked() {
  PlayClick();
  controls_ = LoadControls(Rt());
  SetActive(ControlsPanel, true);
  Say("Choose a control to change it");
  Show();
}

void ControlsView::OnKeyBindClicked(int action) {
  PlayClick();
  if (action < 0 || action >= kActionCount) return;
  wait_ = Wait{engine::ActionId(action), false, false};
  // Otherwise the key or button being chosen could also move or press the menu. Stop switches
  // navigation on again.
  engine::UiNavigation::Of(Rt()).SetEnabled(false);
  Say(engine::Tr("Press a key for {1} (Esc keeps it)", engine::TextArg(std::string(ActionCaption(engine::ActionId(action))))));
}

void ControlsView::OnPadBindClicked(int action) {
  PlayClick();
  // An action without a pad button has nothing to replace, so no wait begins.
  if (action < 0 || action >= kActionCount || !controls_.pad.Of(engine::ActionId(action)))
    return;
  wait_ = Wait{engine::ActionId(action), true, false};
  engine::UiNavigation::Of(Rt()).SetEnabled(false);
  Say(engine::Tr("Press a pad button for {1} (Back keeps it)",
                 engine::TextArg(std::string(ActionCaption(engine::ActionId(action))))));
}

void ControlsView::OnRumbleClicked() {
  PlayClick();
  controls_.rumble = !controls_.rumble;
  SaveControls(Rt(), controls_);
  Show();
  // A shake to feel what was chosen.
  if (engine::Input* input = Rt().FindService<engine::Input>(); input && controls_.rumble) input->Rumble(0.5f, 0.2);
}

void ControlsView::OnScaleClicked() {
  PlayClick();
  // The size is not part of controls_: it is saved on its own, and Show reads it back.
  SaveInterfaceScale(Rt(), NextInterfaceScale(CurrentInterfaceScale(Rt())));
  Show();
}

void ControlsView::OnResetControlsClicked() {
  PlayClick();
  // A wait still running would otherwise outlive the reset, with navigation left off.
  Stop();
  controls_ = DesktopControls{};
  SaveControls(Rt(), controls_);
  Say("Every control is back to its default");
  Show();
}

void ControlsView::OnControlsBackClicked() {
  PlayClick();
  Stop();
  SetActive(ControlsPanel, false);
}

bool ControlsView::TakeBackKey() {
  if (!IsControlsOn()) return false;
  PlayClick();
  // Waiting for a pad button, the face button that also goes back is a
  // choice like any other; only Escape and the pad's Back stop the wait.
  const engine::Input* input = Rt().FindService<engine::Input>();
  // An unarmed wait is skipped, so the press that began it is not taken as the choice.
  if (wait_ && wait_->pad && wait_->armed && input) {
    const engine::PadButton face = engine::BackButton(input->Layout());
    // If the pad's Back is pressed in the same frame, it wins and the wait is cancelled.
    if (input->PadPressed(face) && !input->PadPressed(engine::PadButton::Back)) {
      TakePad(face);
      // The key counts as used even when TakePad refuses the button and the wait goes on.
      return true;
    }
  }
  if (wait_) {
    Stop();
    Say("Nothing changed");
  } else {
    SetActive(ControlsPanel, false);
  }
  return true;
}

void ControlsView::Update() {
  if (!wait_ || !IsControlsOn()) return;
  // The press that began the wait (Enter, a click, the pad's confirm) is not
  // the choice.
  if (!wait_->armed) {
    wait_->armed = true;
    return;
  }
  const engine::Input* input = Rt().FindService<engine::Input>();
  // Back presses belong to TakeBackKey; handling them here as well would treat a cancel as a
  // choice.
  if (!input || input->BackKeyDown()) return;
  if (!wait_->pad) {
    if (auto code = input->TypedKey()) TakeKey(*code);
    return;
  }
  // If several buttons go down in one frame, the lowest-numbered one is taken.
  for (int b = 0; b < engine::kPadButtonCount; ++b)
    if (input->PadPressed(engine::PadButton(b))) {
      TakePad(engine::PadButton(b));
      return;
    }
}

void ControlsView::TakeKey(int code) {
  // Needs a running wait, as wait_ is read unchecked.
  const engine::ActionId a = wait_->action;
  if (engine::IsReservedKey(code)) {
    Say(engine::Tr("{1} is kept for {2}: press another", engine::TextArg(engine::KeyName(code)), engine::TextArg(KeptFor(code))));
    // Returning without Stop keeps the wait running, so the next key is tried at once.
    return;
  }
  if (auto other = engine::KeyClash(kBindingTable, controls_.keys, a, code)) {
    Say(engine::Tr("{1} is {2}'s key already: press another", engine::TextArg(engine::KeyName(code)),
                   engine::TextArg(std::string(ActionCaption(*other)))));
    return;
  }
  controls_.keys.Set(a, code);
  SaveControls(Rt(), controls_);
  Say(engine::Tr("{1}: {2}", engine::TextArg(std::string(ActionCaption(a))), engine::TextArg(engine::KeyName(code))));
  Stop();
  Show();
}

void ControlsView::TakePad(engine::PadButton b) {
  // Like TakeKey, this needs a running wait, and a refusal leaves that wait in place.
  const engine::ActionId a = wait_->action;
  if (engine::IsReservedPadButton(b)) {
    Say(engine::Tr("{1} is kept for the menus and walking: press another", engine::TextArg(PadName(b))));
    return;
  }
  if (auto other = engine::PadClash(kBindingTable, controls_.pad, a, b)) {
    Say(engine::Tr("{1} is {2}'s button already: press another", engine::TextArg(PadName(b)),
                   engine::TextArg(std::string(ActionCaption(*other)))));
    return;
  }
  controls_.pad.Set(a, b);
  SaveControls(Rt(), controls_);
  Say(engine::Tr("{1}: {2}", engine::TextArg(std::string(ActionCaption(a))), engine::TextArg(PadName(b))));
  Stop();
  Show();
}

void ControlsView::Stop() {
  // Navigation is touched only if a wait had switched it off, so Stop can be called at any time.
  if (wait_) engine::UiNavigation::Of(Rt()).SetEnabled(true);
  wait_.reset();
}

void ControlsView::Say(const std::string& text) {
  if (Message) Message->SetText(text);
}

void ControlsView::Say(engine::Message text) {
  if (Message) Message->SetMessage(std::move(text));
}

void ControlsView::Show() {
  for (engine::ActionId a : kActions) {
    const std::size_t i = std::size_t(a);
    if (KeyTexts[i]) KeyTexts[i]->SetText(engine::KeyName(controls_.keys.Of(a)));
    // A caption whose action has no pad button keeps the text it had.
    if (PadTexts[i])
      if (auto b = controls_.pad.Of(a)) PadTexts[i]->SetText(PadName(*b));
  }
  if (RumbleText) RumbleText->SetText(controls_.rumble ? "Rumble: On" : "Rumble: Off");
  if (ScaleText) ScaleText->SetMessage(engine::Tr("Size: {1} %", std::to_string(CurrentInterfaceScale(Rt()))));
}

}  // namespace game
