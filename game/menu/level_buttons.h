#pragma once
// What the two level lists (the menu's and LevelSelection) do to a level button:
// each button has a child "Lock", shown while the level is locked, and a child
// "LevelStatusText" holding its status text.
#include <cstddef>
#include <functional>
#include <optional>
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

class GameManager;

// Both lists' unlock pass: every unlocked level's button gets the unlocked
// look; `also` is told each such position.
void ShowUnlocked(const GameManager& gm, const ObjRefs& buttons, const std::function<void(std::size_t)>& also = {});
// Pre-selects the last of the leading run of unlocked levels: lights its glow
// and makes it the GameManager's SelectedLevel. Returns its position, or none
// when the list has no unlocked button.
std::optional<std::size_t> SelectFurthestUnlocked(GameManager& gm, const ObjRefs& buttons, const ObjRefs& glows);
// A level button pressed: selects level `level` (its Id), moves the glow to
// it and logs the Id; null for a level the catalogue lacks.
const LevelItem* ChooseLevel(GameManager& gm, const ObjRefs& glows, int level);

}  // namespace game
