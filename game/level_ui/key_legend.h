#pragma once
// The line of controls along the bottom of a level on a desktop: each thing
// the player can do with a glyph of what does it on the device used last. The
// keyboard shows its keycaps with the keys as bound (the Controls page may
// have moved them); a pad shows its stick, triggers and face buttons as that
// pad labels them (Xbox letters in their colours, PlayStation's shapes,
// Nintendo's letters, which sit where the others' are swapped). While a latch
// assist holds sprint, the brake or the throttle on, its item says so ("sprint:
// on"), as the on-screen control stays lit. It is laid out again only when the
// device, the layout, a binding or a latch changes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/input/bindings.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/step_assists.h"
#include "game/core/actions.h"
#include "engine/core/color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

enum class LegendItem { Walk, Drive, Steer, Jump, Sprint, Brake, Pause };

struct LegendSlot {
  LegendItem item;
  const char* caption;
  engine::GameObject* glyph = nullptr;  // an Image with a UiRect
  engine::Text* glyphText = nullptr;
  engine::Text* captionText = nullptr;
};

// How an item shows on a device: the picture, the words written on it and
// the picture's tint (white for the pictures drawn in their own colours). A
// keycap ("glyph_key") or a trigger ("glyph_trigger") with words wider than
// the picture wears the scene's rounded face of that width instead.
struct Glyph {
  const char* picture;
  std::string text;
  engine::Color tint{1, 1, 1, 1};
  // What it is called, for the line in words: the text, or the shape's name.
  std::string words = text;
  bool operator==(const Glyph&) const = default;
};
Glyph GlyphFor(LegendItem item, engine::InputDevice device, engine::PadLayout layout,
               const engine::KeyBindings& keys, const engine::PadBindings& pad);
// What the prompts name: the pad while one is plugged in and was used last,
// otherwise the keyboard.
engine::InputDevice DeviceInHand(const engine::Input& input);
// About how wide `text` reads in the interface's sans type at `fontSize`
// (canvas units), reckoned from its letters, for the lines laid out without a
// font at hand: the legend's captions and caps, the tutorial's keycaps.
float LegendTextWidth(const std::string& text, float fontSize = 16);

class KeyLegend : public engine::Behaviour {
 public:
  engine::GameObject* Box = nullptr;
  // The rounded face that fits a glyph of `size` with words on it (keycaps,
  // triggers): the scene's own button faces.
  std::function<const char*(engine::Vec2)> FaceFor;
  // The line in words ("WASD: walk and swim   Shift: sprint ..."), not drawn.
  engine::Text* Words = nullptr;
  std::vector<LegendSlot> Slots;

  // Lays the line out for what the player uses now, if that changed; the
  // scene's builder calls it too, so a group not yet shown reads right.
  void Refresh();
  void Update() override { Refresh(); }

 private:
  struct Shown {
    engine::InputDevice device;
    engine::PadLayout layout;
    engine::KeyBindings keys;
    engine::PadBindings pad;
    unsigned language;  // the Translator's revision: captions are laid out as they read
    struct Latches {
      bool sprint, brake;
      int throttle;
      bool operator==(const Latches&) const = default;
    } latches;
    bool operator==(const Shown&) const = default;
  };
  // The slot's caption now: its own, or what a latch holding it says.
  static const char* CaptionNow(const LegendSlot& slot, const engine::AssistedAxes& latches);
  std::optional<Shown> shown_;
};

}  // namespace game
