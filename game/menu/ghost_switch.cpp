/*
 * The stored preference is the switch's only state: a press flips it and then redraws the caption
 * from the store, and a missing key reads as on.
 */
#include "game/menu/ghost_switch.h"

#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"

namespace game {

bool GhostSwitch::GhostOn() { return Prefs().GetInt(PrefKeys::GHOST, 1) != 0; }

void GhostSwitch::OnGhostToggleClick() {
  PlayClick();
  Prefs().SetInt(PrefKeys::GHOST, GhostOn() ? 0 : 1);
  Show();
}

void GhostSwitch::OnEnable() { Show(); }

void GhostSwitch::Show() {
  if (Caption) Caption->SetText(GhostOn() ? "Ghost: On" : "Ghost: Off");
}

}  // namespace game
