#pragma once
// The actions a player can rebind and the keys and pad buttons they sit on.
// Keys are numbered as USB keyboards number them (HID usage ids, the numbers
// SDL's scancodes carry), so a binding means the same key on every front end.
//
// Two actions may share a key only when they are never wanted at once: Jump
// (on foot) and Brake (in the boat) share Space by default. Some keys and
// buttons are kept for what they always do: Escape and the pad's Back are the
// back key, Enter confirms, the arrows and the d-pad walk, steer and move the
// menus' focus, F11 switches fullscreen.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/gamepad.h"

namespace engine {

enum class Action { Ahead, Astern, Left, Right, Jump, Sprint, Brake, Pause };
inline constexpr int kActionCount = 8;
inline constexpr std::array<Action, kActionCount> kActions{Action::Ahead, Action::Astern, Action::Left,
                                                           Action::Right, Action::Jump,   Action::Sprint,
                                                           Action::Brake, Action::Pause};

// Key numbers the game names (HID usage ids).
namespace keys {
inline constexpr int A = 4, D = 7, P = 19, S = 22, W = 26;
inline constexpr int Enter = 40, Escape = 41, Space = 44, F11 = 68;
inline constexpr int Right = 79, Left = 80, Down = 81, Up = 82, KeypadEnter = 88;
// The Android back button, as SDL numbers it.
inline constexpr int AndroidBack = 270;
inline constexpr int LeftShift = 225, RightShift = 229;
}  // namespace keys

struct KeyBindings {
  std::array<int, kActionCount> keys{keys::W, keys::S, keys::A, keys::D, keys::Space, keys::LeftShift, keys::Space,
                                     keys::P};
  int Of(Action a) const { return keys[std::size_t(a)]; }
  void Set(Action a, int code) { keys[std::size_t(a)] = code; }
  bool operator==(const KeyBindings&) const = default;
};

// The pad button of an action that has one (Jump, Sprint, Brake, Pause); the
// others ride the stick, the d-pad and the triggers.
std::optional<PadButton> PadButtonOf(const PadBindings& b, Action a);
bool SetPadButton(PadBindings& b, Action a, PadButton button);

std::string_view ToString(Action a);    // "ahead", "jump", ...
std::string_view Caption(Action a);     // "Ahead", "Jump", ...
std::optional<Action> ActionFromName(std::string_view name);

// "W", "Space", "Left Shift", "F5", "Key 100" for one without a name here.
std::string KeyName(int code);
// The key called `name` in scenarios ("q", "space", "left-shift", "f5").
std::optional<int> KeyFromName(std::string_view name);
bool IsReservedKey(int code);
bool IsReservedPadButton(PadButton b);

// Whether the two can be wanted at the same moment (and so need keys apart).
bool SharePlay(Action a, Action b);
// The action that `code` (or `button`) would clash with if bound to `a`.
std::optional<Action> KeyClash(const KeyBindings& b, Action a, int code);
std::optional<Action> PadClash(const PadBindings& b, Action a, PadButton button);

}  // namespace engine
