#include "game/menu/controls_view.h"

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
  return std::string(engine::Label(b, input ? input->Layout() : engine::PadLayout::Xbox));
}

const char* KeptFor(int code) {
  if (code == engine::keys::Escape) return "the back key";
  if (code == engine::keys::F11) return "fullscreen";
  if (code == engine::keys::Enter || code == engine::keys::KeypadEnter) return "pressing the menus' buttons";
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
  engine::UiNavigation::Of(Rt()).SetEnabled(false);
  Say("Press a key for " + std::string(ActionCaption(engine::ActionId(action))) + " (Esc keeps it)");
}

void ControlsView::OnPadBindClicked(int action) {
  PlayClick();
  if (action < 0 || action >= kActionCount || !controls_.pad.Of(engine::ActionId(action)))
    return;
  wait_ = Wait{engine::ActionId(action), true, false};
  engine::UiNavigation::Of(Rt()).SetEnabled(false);
  Say("Press a pad button for " + std::string(ActionCaption(engine::ActionId(action))) + " (Back keeps it)");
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
  SaveInterfaceScale(Rt(), NextInterfaceScale(CurrentInterfaceScale(Rt())));
  Show();
}

void ControlsView::OnResetControlsClicked() {
  PlayClick();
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
  if (wait_ && wait_->pad && wait_->armed && input) {
    const engine::PadButton face = engine::BackButton(input->Layout());
    if (input->PadPressed(face) && !input->PadPressed(engine::PadButton::Back)) {
      TakePad(face);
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
  if (!input || input->BackKeyDown()) return;
  if (!wait_->pad) {
    if (auto code = input->TypedKey()) TakeKey(*code);
    return;
  }
  for (int b = 0; b < engine::kPadButtonCount; ++b)
    if (input->PadPressed(engine::PadButton(b))) {
      TakePad(engine::PadButton(b));
      return;
    }
}

void ControlsView::TakeKey(int code) {
  const engine::ActionId a = wait_->action;
  if (engine::IsReservedKey(code)) {
    Say(engine::KeyName(code) + " is kept for " + KeptFor(code) + ": press another");
    return;
  }
  if (auto other = engine::KeyClash(kBindingTable, controls_.keys, a, code)) {
    Say(engine::KeyName(code) + " is " + std::string(ActionCaption(*other)) + "'s key already: press another");
    return;
  }
  controls_.keys.Set(a, code);
  SaveControls(Rt(), controls_);
  Say(std::string(ActionCaption(a)) + ": " + engine::KeyName(code));
  Stop();
  Show();
}

void ControlsView::TakePad(engine::PadButton b) {
  const engine::ActionId a = wait_->action;
  if (engine::IsReservedPadButton(b)) {
    Say(PadName(b) + " is kept for the menus and walking: press another");
    return;
  }
  if (auto other = engine::PadClash(kBindingTable, controls_.pad, a, b)) {
    Say(PadName(b) + " is " + std::string(ActionCaption(*other)) + "'s button already: press another");
    return;
  }
  controls_.pad.Set(a, b);
  SaveControls(Rt(), controls_);
  Say(std::string(ActionCaption(a)) + ": " + PadName(b));
  Stop();
  Show();
}

void ControlsView::Stop() {
  if (wait_) engine::UiNavigation::Of(Rt()).SetEnabled(true);
  wait_.reset();
}

void ControlsView::Say(const std::string& text) {
  if (Message) Message->SetText(text);
}

void ControlsView::Show() {
  for (engine::ActionId a : kActions) {
    const std::size_t i = std::size_t(a);
    if (KeyTexts[i]) KeyTexts[i]->SetText(engine::KeyName(controls_.keys.Of(a)));
    if (PadTexts[i])
      if (auto b = controls_.pad.Of(a)) PadTexts[i]->SetText(PadName(*b));
  }
  if (RumbleText) RumbleText->SetText(controls_.rumble ? "Rumble: On" : "Rumble: Off");
  if (ScaleText) ScaleText->SetText("Size: " + std::to_string(CurrentInterfaceScale(Rt())) + " %");
}

}  // namespace game
