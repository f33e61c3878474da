#pragma once
// The binding table: the keys and pad buttons a game's actions sit on. An
// action is a small number that the game names and describes in one table,
// handed to the Input service when the game sets its runtime up (as the body
// categories are handed to the physics world): what each action drives in
// the engine's input, its default key and pad button, and the play modes it
// is wanted in. The engine names no action.
//
// Keys are numbered as USB keyboards number them (HID usage ids, the numbers
// SDL's scancodes carry), so a binding means the same key on every front end.
//
// Two actions may share a key or a button only when no play mode wants both.
// Some keys and buttons are kept for what they always do: Escape and the
// pad's Back are the back key, Enter confirms, the arrows and the d-pad walk,
// steer and move the menus' focus, F11 switches fullscreen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/gamepad.h"

namespace engine {

// What a bound key or button does for the input: the axes and buttons the
// controllers read (input.h), and the pause press.
enum class Control : std::uint8_t { Ahead, Astern, Left, Right, Jump, Sprint, Brake, Pause };

using ActionId = std::uint8_t;

struct ActionRule {
  Control drives = Control::Ahead;
  int key = 0;  // the default key
  // The default pad button; none for an action that rides the stick, the
  // d-pad or the triggers (and so has no button to rebind).
  std::optional<PadButton> pad;
  // A bit for each play mode the game names that wants this action.
  std::uint8_t wantedIn = 0;
};

struct BindingTable {
  static constexpr int kMaxActions = 12;
  std::array<ActionRule, kMaxActions> rules{};
  int count = 0;

  constexpr const ActionRule& Rule(ActionId a) const { return rules[a < kMaxActions ? a : 0]; }
  // The first action that drives `c`, if any does.
  std::optional<ActionId> Driving(Control c) const;
  // Whether the two can be wanted at the same moment (and so need keys apart).
  bool SharePlay(ActionId a, ActionId b) const { return (Rule(a).wantedIn & Rule(b).wantedIn) != 0; }
};

// Key numbers the engine and games name (HID usage ids).
namespace keys {
inline constexpr int A = 4, D = 7, P = 19, S = 22, W = 26;
inline constexpr int Enter = 40, Escape = 41, Space = 44, F11 = 68;
inline constexpr int Right = 79, Left = 80, Down = 81, Up = 82, KeypadEnter = 88;
// The Android back button, as SDL numbers it.
inline constexpr int AndroidBack = 270;
inline constexpr int LeftShift = 225, RightShift = 229;
}  // namespace keys

// The key of each action of a table.
struct KeyBindings {
  std::array<int, BindingTable::kMaxActions> keys{};
  int Of(ActionId a) const { return a < keys.size() ? keys[a] : 0; }
  void Set(ActionId a, int code) {
    if (a < keys.size()) keys[a] = code;
  }
  bool operator==(const KeyBindings&) const = default;
};

// The pad button of each action that has one.
struct PadBindings {
  std::array<std::optional<PadButton>, BindingTable::kMaxActions> buttons{};
  std::optional<PadButton> Of(ActionId a) const { return a < buttons.size() ? buttons[a] : std::nullopt; }
  // False, changing nothing, for an action without a button.
  bool Set(ActionId a, PadButton button);
  bool operator==(const PadBindings&) const = default;
};

KeyBindings DefaultKeys(const BindingTable& table);
PadBindings DefaultPad(const BindingTable& table);

// "W", "Space", "Left Shift", "F5", "Key 100" for one without a name here.
std::string KeyName(int code);
// The key called `name` in scenarios ("q", "space", "left-shift", "f5").
std::optional<int> KeyFromName(std::string_view name);
bool IsReservedKey(int code);
bool IsReservedPadButton(PadButton b);

// The action that `code` (or `button`) would clash with if bound to `a`.
std::optional<ActionId> KeyClash(const BindingTable& table, const KeyBindings& b, ActionId a, int code);
std::optional<ActionId> PadClash(const BindingTable& table, const PadBindings& b, ActionId a, PadButton button);

}  // namespace engine
