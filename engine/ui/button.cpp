/*
 * Runs a press in order: the observer hears of it first, then the actions.
 */
#include "engine/ui/button.h"

#include "engine/core/runtime.h"

namespace engine {

void Button::AddListener(Action action) {
  if (action) actions_.push_back(std::move(action));
}

void Button::SetAction(Action action) {
  actions_.clear();
  AddListener(std::move(action));
}

bool Button::Press() {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  // The loop walks this copy and reads no member, so an action may clear actions_ or destroy the
  // button.
  const std::vector<Action> pressed = actions_;
  if (Runtime::HasCurrent())
    if (ButtonPresses* presses = Runtime::Current().FindService<ButtonPresses>(); presses && presses->observer)
      presses->observer(*this);
  for (const Action& a : pressed) a();
  return true;
}

}  // namespace engine
