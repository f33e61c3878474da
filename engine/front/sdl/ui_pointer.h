#pragma once
// Pointer presses on the interface, as most interfaces take them: a button
// presses when the pointer is released over the same button it went down on; a
// slider follows the pointer from the press until the release. Works from the
// Input service's pointer, before the frame runs, like the headless driver's
// clicks.
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

class Input;

class UiPointer {
 public:
  void Update(const Input& input);

  // The button under the pointer while nothing is held, for highlighting.
  const Button* Hovered() const { return hovered_.Get(); }
  // The button held down, while the pointer is still over it.
  const Button* Pressed() const { return pressedOver_ ? pressed_.Get() : nullptr; }

 private:
  WeakRef<Button> hovered_;
  WeakRef<Button> pressed_;
  WeakRef<Slider> dragged_;
  bool pressedOver_ = false;
};

}  // namespace engine
