#pragma once
// The first level's tutorial hints in the words of the device in hand. On a
// phone they speak of the on-screen controls ("Tap Jump to leap over
// obstacles"). On a desktop they name the keys as bound ("Press Space to leap
// over obstacles"), or, when a pad was used last, its stick and buttons as
// that pad labels them, and each hint's picture becomes that key or button,
// drawn as the key legend draws it. Written again only when the device, the
// pad's layout or a binding changes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/input/bindings.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "game/level_ui/key_legend.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// What a hint is about; the others (the view, the arrow, the countdown) read
// the same everywhere and are not listed.
enum class TutorialTopic { Walk, Sprint, Jump };

struct TutorialHint {
  TutorialTopic topic;
  engine::Image* icon = nullptr;      // the hint's picture
  engine::Text* iconText = nullptr;   // the key's or the button's label on it (desktop)
  engine::GameObject* extra = nullptr;  // a part of the touch picture (the joystick's knob)
  engine::Text* words = nullptr;
  std::string touchPicture;
};

class TutorialWords : public engine::Behaviour {
 public:
  // A desktop: keys or a pad; otherwise the touch screen's words stay.
  bool Desktop = false;
  std::vector<TutorialHint> Hints;
  // The rounded face that fits a keycap of `size` (the scene's button faces).
  std::function<const char*(engine::Vec2)> FaceFor;

  // The touch screen's words of a hint (a phone's, and the builder's first text).
  static const char* TouchWords(TutorialTopic topic);

  void Refresh();
  void Update() override { Refresh(); }

 private:
  struct Shown {
    engine::InputDevice device;
    engine::PadLayout layout;
    engine::KeyBindings keys;
    engine::PadBindings pad;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace game
