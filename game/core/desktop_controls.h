#pragma once
// The player's own controls, kept in the preferences under keys of the
// desktop's own ("desktop.key.ACTION" for a key's number, "desktop.pad.ACTION"
// for a pad button, "desktop.pad.rumble" 1 or 0), which none of the game's
// other keys can meet (see pref_keys.h). Applied to the Input service at
// start and whenever they change; a stored value that names no usable key or
// button is logged with its key and the default stands.
#include <string>

#include "engine/input/bindings.h"
#include "engine/input/gamepad.h"

namespace engine {
class Runtime;
}

namespace game {

struct DesktopControls {
  engine::KeyBindings keys;
  engine::PadBindings pad;
  bool rumble = true;
  bool operator==(const DesktopControls&) const = default;
};

std::string KeyPrefKey(engine::Action a);  // "desktop.key.jump"
std::string PadPrefKey(engine::Action a);  // "desktop.pad.jump"

DesktopControls LoadControls(engine::Runtime& rt);
// Applies them at once and stores them (flushed, so a crash keeps them).
void SaveControls(engine::Runtime& rt, const DesktopControls& controls);
// Applies the stored ones: at start.
void ApplyStoredControls(engine::Runtime& rt);

}  // namespace game
