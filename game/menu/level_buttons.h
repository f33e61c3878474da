#pragma once
// What the two level lists (the menu's and LevelSelection) do to a level button:
// each button has a child "Lock", shown while the level is locked, and a child
// "LevelStatusText" holding its status text.
#include <cstddef>
#include <string>

#include "game/core/catalogue_items.h"
#include "game/core/object_ref.h"

namespace game {

// Interactable, with its "Lock" hidden.
void UnlockLook(const ObjRef& button);
void SetLevelStatus(const ObjRef& button, const std::string& status);
// The record of the level with the chosen boat on its child "BestTimeText"
// (empty without one).
void SetBestTime(const ObjRef& button, int ms);
// How many entries from the start of the list are unlocked, counting at most
// `buttons` of them.
std::size_t LeadingUnlocked(const LevelList& levels, std::size_t buttons);

}  // namespace game
