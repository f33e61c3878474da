#pragma once
// A pressable element. Its actions run in the order they were added, only
// while the button is interactable and its behaviour active and enabled; an
// action may change the button's actions or destroy it while they run, and the
// actions of that press still all run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

class Button;

// A runtime service told of every press that ran its actions (a replay's
// recorder).
struct ButtonPresses {
  std::function<void(Button&)> observer;
};

class Button : public Behaviour {
 public:
  using Action = std::function<void()>;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  void AddListener(Action action);
  void RemoveAllListeners() { actions_.clear(); }
  // Replaces every earlier action, added or set.
  void SetAction(Action action);
  std::size_t ListenerCount() const { return actions_.size(); }

  // The game operation the press calls, with its argument where it has one
  // ("OnBackClicked 2", "OnNextLevelClick"): scenarios press by it, so they
  // survive any re-layout, and state dumps show it as "action".
  const std::string& Operation() const { return operation_; }
  void SetOperation(std::string operation) { operation_ = std::move(operation); }

  // Where the keys' and the pad's focus lands first when the panel holding
  // the button opens (ui_navigation.h): the panel's main choice, or its
  // safest, never one that loses what the player has.
  bool FirstFocus() const { return firstFocus_; }
  void SetFirstFocus(bool on) { firstFocus_ = on; }

  // Returns whether the actions ran.
  bool Press();

 private:
  std::vector<Action> actions_;
  bool interactable_ = true;
  bool firstFocus_ = false;
  std::string operation_;
};

}  // namespace engine
