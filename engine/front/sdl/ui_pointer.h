#pragma once
// Pointer presses on the interface, as most interfaces take them: a button
// presses when a pointer is released over the same button it went down on; a
// slider follows the pointer from the press until the release. Every pointer
// (the mouse, each finger) does this on its own. Works from the Input
// service's pointers, before the frame runs, like the headless driver's clicks.
#include <map>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

class Input;

class UiPointer {
 public:
  void Update(const Input& input);

  // The button under the mouse while nothing is held, for highlighting. Only
  // a drawing asks, a few times a second on a calm screen, so a mouse that
  // merely rests is looked up then, against what is on the screen by then.
  const Button* Hovered() const;
  // A button held down, while its pointer is still over it.
  const Button* Pressed() const;

 private:
  struct Press {
    WeakRef<Button> button;
    WeakRef<Slider> slider;
    bool over = false;
  };
  mutable WeakRef<Button> hovered_;
  // Where the resting mouse is still to be looked up.
  mutable std::optional<Vec2> hoverAt_;
  std::map<int, Press> presses_;
};

}  // namespace engine
