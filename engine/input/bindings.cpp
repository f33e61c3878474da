/*
 * Translates between actions, key numbers, pad buttons and their names, and decides whether a new
 * binding collides with an old one. Key names and numbers convert by arithmetic where the codes
 * run in sequence and through one table for the rest. The clash checks walk the actions in enum
 * order and ask SharePlay whether two of them are wanted together. Nothing here keeps state:
 * bindings come in as arguments, and only SetPadButton changes them.
 */
#include "engine/input/bindings.h"

#include <cctype>

namespace engine {

namespace {

// Indexed by the Action's value, so the order must follow the enum; the same holds for kCaptions.
constexpr std::array<std::string_view, kActionCount> kNames{"ahead", "astern", "left",  "right",
                                                            "jump",  "sprint", "brake", "pause"};
constexpr std::array<std::string_view, kActionCount> kCaptions{"Ahead", "Astern", "Left",  "Right",
                                                               "Jump",  "Sprint", "Brake", "Pause"};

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

bool OnFoot(Action a) { return a != Action::Brake; }
bool InBoat(Action a) { return a != Action::Jump && a != Action::Sprint; }

}  // namespace

std::optional<PadButton> PadButtonOf(const PadBindings& b, Action a) {
  switch (a) {
    case Action::Jump: return b.jump;
    case Action::Sprint: return b.sprint;
    case Action::Brake: return b.brake;
    case Action::Pause: return b.pause;
    default: return std::nullopt;
  }
}

// Returns false and leaves the bindings as they were for the four movement actions; clashes and
// reserved buttons are not checked here.
bool SetPadButton(PadBindings& b, Action a, PadButton button) {
  switch (a) {
    case Action::Jump: b.jump = button; return true;
    case Action::Sprint: b.sprint = button; return true;
    case Action::Brake: b.brake = button; return true;
    case Action::Pause: b.pause = button; return true;
    default: return false;
  }
}

std::string_view ToString(Action a) { return kNames[std::size_t(a)]; }
std::string_view Caption(Action a) { return kCaptions[std::size_t(a)]; }

std::optional<Action> ActionFromName(std::string_view name) {
  for (Action a : kActions)
    if (ToString(a) == name) return a;
  return std::nullopt;
}

std::string KeyName(int code) {
  // The letters are consecutive from 4, so 26 gives 'A' + 22, which is W.
  if (code >= 4 && code <= 29) return std::string(1, char('A' + code - 4));
  if (code >= 30 && code <= 38) return std::string(1, char('1' + code - 30));
  if (code == 39) return "0";
  if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
  for (const Named& n : kNamed)
    if (n.code == code) return n.caption;
  return "Key " + std::to_string(code);
}

std::optional<int> KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return 4 + (c - 'a');
    if (c >= '1' && c <= '9') return 30 + (c - '1');
    if (c == '0') return 39;
  }
  // A lone "f" was taken as the letter above, so only longer names get here; "f5" gives 57 + 5 =
  // 62, while "f13" parses but falls through to the table and finds nothing.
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
  return code == keys::Escape || code == keys::Enter || code == keys::KeypadEnter || code == keys::F11 ||
         (code >= keys::Right && code <= keys::Up);
}

bool IsReservedPadButton(PadButton b) {
  return b == PadButton::Back || b == PadButton::Guide || b == PadButton::DpadUp || b == PadButton::DpadDown ||
         b == PadButton::DpadLeft || b == PadButton::DpadRight;
}

// False only when one is Brake and the other Jump or Sprint; the movement actions and Pause belong
// to both phases.
bool SharePlay(Action a, Action b) { return (OnFoot(a) && OnFoot(b)) || (InBoat(a) && InBoat(b)); }

// The action itself is skipped, so choosing its present key again is no clash. With the default
// bindings, Space for Jump returns nothing although Brake holds it, while W for Sprint returns
// Ahead.
std::optional<Action> KeyClash(const KeyBindings& b, Action a, int code) {
  for (Action other : kActions)
    if (other != a && b.Of(other) == code && SharePlay(a, other)) return other;
  return std::nullopt;
}

std::optional<Action> PadClash(const PadBindings& b, Action a, PadButton button) {
  for (Action other : kActions) {
    // Empty for the movement actions, which therefore never clash on the pad.
    const auto bound = PadButtonOf(b, other);
    if (other != a && bound && *bound == button && SharePlay(a, other)) return other;
  }
  return std::nullopt;
}

}  // namespace engine
