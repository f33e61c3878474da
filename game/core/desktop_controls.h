#pragma once
// The player's own controls, kept in the preferences under keys of the
// desktop's own ("desktop.key.ACTION" for a key's number, "desktop.pad.ACTION"
// for a pad button, "desktop.pad.rumble" 1 or 0), which none of the game's
// other keys can meet (see pref_keys.h). Applied to the Input service at
// start and whenever they change; a stored value that names no usable key or
// button is logged with its key and the default stands. Read back, they meet
// the Controls page's rule too: actions wanted at once that share a key or a
// button take their defaults, named in one warning.
#include <optional>
#include <string>

#include "engine/input/bindings.h"
#include "game/core/actions.h"

namespace engine {
class Runtime;
}

namespace game {

struct DesktopControls {
  engine::KeyBindings keys = DefaultKeys();
  engine::PadBindings pad = DefaultPad();
  bool rumble = true;
  bool operator==(const DesktopControls&) const = default;
};

std::string KeyPrefKey(engine::ActionId a);  // "desktop.key.jump"
std::string PadPrefKey(engine::ActionId a);  // "desktop.pad.jump"

DesktopControls LoadControls(engine::Runtime& rt);
// Applies them at once and stores them (flushed, so a crash keeps them).
void SaveControls(engine::Runtime& rt, const DesktopControls& controls);
// Applies the stored ones: at start.
void ApplyStoredControls(engine::Runtime& rt);

// The interface scale (engine/ui/ui_anchor.h) in percent: 100 to 200 in steps
// of 25, kept under "desktop.ui.scale" once the player has chosen one.
inline constexpr int kScaleLeast = 100, kScaleMost = 200, kScaleStep = 25;
// The stored choice; none when nothing is stored, or when what is stored is no
// step of the scale (logged, naming the key).
std::optional<int> StoredInterfaceScale(engine::Runtime& rt);
// The scale a display of `dotsPerInch` starts with: a dense display larger, as
// many steps as it is denser than 96 dpi, 100 where its density is unknown (0).
int DefaultInterfaceScale(float dotsPerInch);
// The scale after `percent` on the Controls page: the next step up, from the
// largest back to 100.
int NextInterfaceScale(int percent);
// Shows the interface at `percent` at once (for this run only).
void ApplyInterfaceScale(engine::Runtime& rt, int percent);
// Applies it and stores it (flushed).
void SaveInterfaceScale(engine::Runtime& rt, int percent);
int CurrentInterfaceScale(const engine::Runtime& rt);

}  // namespace game
