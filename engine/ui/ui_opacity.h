#pragma once
// How much of an interface element and everything under it shows: its own
// value times its parents', 0 to 1. It only dims what is drawn; an element
// faded out still catches a press where it stands (the hit test does not look
// at it), so a control can be faded away and come back when pressed.
#include <algorithm>

#include "engine/core/behaviour.h"

namespace engine {

class GameObject;

class UiOpacity : public Behaviour {
 public:
  UiOpacity() = default;
  explicit UiOpacity(float value) { Set(value); }
  float Value() const { return value_; }
  void Set(float value) { value_ = std::clamp(value, 0.0f, 1.0f); }

 private:
  float value_ = 1;
};

// The opacity `obj` draws with: its own and its parents' multiplied.
float ComposedOpacity(const GameObject& obj);

}  // namespace engine
