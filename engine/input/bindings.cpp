/*
 * Fills a game's default bindings from its table, turns key numbers into names and back, and
 * answers whether a key or button is reserved or would clash. The functions keep no state and the
 * checks stand apart from the change: neither Set method looks for reserved or clashing bindings,
 * so a caller that rebinds has to ask first.
 */
#include "engine/input/bindings.h"

#include <cctype>

namespace engine {

namespace {

// A key whose name can't be computed from its number: the caption is what KeyName shows, the name
// what KeyFromName accepts.
struct Named {
  int code;
  const char* caption;
  const char* name;
};
constexpr Named kNamed[] = {
    {40, "Enter", "enter"},       {41, "Escape", "escape"},     {42, "Backspace", "backspace"},
    {43, "Tab", "tab"},           {44, "Space", "space"},       {45, "-", "minus"},
    {46, "=", "equals"},          {47, "[", "left-bracket"},    {48, "]", "right-bracket"},
    {49, "\\", "backslash"},      {51, ";", "semicolon"},       {52, "'", "apostrophe"},
    {53, "`", "grave"},           {54, ",", "comma"},           {55, ".", "period"},
    {56, "/", "slash"},           {57, "Caps Lock", "caps-lock"}, {79, "Right", "right"},
    {80, "Left", "left"},         {81, "Down", "down"},         {82, "Up", "up"},
    {88, "Keypad Enter", "keypad-enter"}, {224, "Left Ctrl", "left-ctrl"}, {225, "Left Shift", "left-shift"},
    {226, "Left Alt", "left-alt"}, {228, "Right Ctrl", "right-ctrl"}, {229, "Right Shift", "right-shift"},
    {230, "Right Alt", "right-alt"},
};

}  // namespace

std::optional<ActionId> BindingTable::Driving(Control c) const {
  for (int i = 0; i < count; ++i)
    if (rules[std::size_t(i)].drives == c) return ActionId(i);
  return std::nullopt;
}

// Moves an action that already has a button; an empty slot stays empty, so an action can't gain a
// button here.
bool PadBindings::Set(ActionId a, PadButton button) {
  if (a >= buttons.size() || !buttons[a]) return false;
  buttons[a] = button;
  return true;
}

KeyBindings DefaultKeys(const BindingTable& table) {
  KeyBindings k;
  for (int i = 0; i < table.count; ++i) k.Set(ActionId(i), table.Rule(ActionId(i)).key);
  return k;
}

// Writes the slots directly, since Set would refuse them all while they are empty. The table's
// count must not exceed kMaxActions.
PadBindings DefaultPad(const BindingTable& table) {
  PadBindings p;
  for (int i = 0; i < table.count; ++i) p.buttons[std::size_t(i)] = table.Rule(ActionId(i)).pad;
  return p;
}

std::string KeyName(int code) {
  // Letters, digits and F-keys run in sequence: 4 is "A", 29 is "Z", and 62 gives "F5". Zero needs
  // its own case because it follows 9 in this numbering.
  if (code >= 4 && code <= 29) return std::string(1, char('A' + code - 4));
  if (code >= 30 && code <= 38) return std::string(1, char('1' + code - 30));
  if (code == 39) return "0";
  if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
  for (const Named& n : kNamed)
    if (n.code == code) return n.caption;
  return "Key " + std::to_string(code);
}

// A single letter is taken in either case, so "Q" and "q" both give 20; longer names must match
// exactly.
std::optional<int> KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
    if (c >= '1' && c <= '9') return 30 + (c - '1');
    if (c == '0') return 39;
  }
  // A name that starts with "f" and goes on with anything but digits ends here, so no name in
  // kNamed may start with "f".
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return 57 + n;
  }
  for (const Named& n : kNamed)
    if (name == n.name) return n.code;
  return std::nullopt;
}

bool IsReservedKey(int code) {
  // The range test needs the four arrow numbers to stay consecutive, 79 to 82.
  return code == keys::Escape || code == keys::Enter || code == keys::KeypadEnter || code == keys::F11 ||
         (code >= keys::Right && code <= keys::Up);
}

bool IsReservedPadButton(PadButton b) {
  return b == PadButton::Back || b == PadButton::Guide || b == PadButton::DpadUp || b == PadButton::DpadDown ||
         b == PadButton::DpadLeft || b == PadButton::DpadRight;
}

// Skips the action itself, so keeping its present key is no clash. Modes 0b01 and 0b10 share no
// bit and may use one key; 0b11 and 0b10 may not.
std::optional<ActionId> KeyClash(const BindingTable& table, const KeyBindings& b, ActionId a, int code) {
  for (int i = 0; i < table.count; ++i) {
    const ActionId other = ActionId(i);
    if (other != a && b.Of(other) == code && table.SharePlay(a, other)) return other;
  }
  return std::nullopt;
}

std::optional<ActionId> PadClash(const BindingTable& table, const PadBindings& b, ActionId a, PadButton button) {
  for (int i = 0; i < table.count; ++i) {
    const ActionId other = ActionId(i);
    const auto bound = b.Of(other);
    if (other != a && bound && *bound == button && table.SharePlay(a, other)) return other;
  }
  return std::nullopt;
}

}  // namespace engine
