/*
 * Fills the list once, on Awake: the cash text first, then the looks of the unlocked levels, then
 * the pre-selection. The work on the levels is left to the functions shared with the menu's list,
 * and is skipped while there is no GameManager.
 */
#include "game/menu/level_selection.h"

#include <string>

#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"
#include "game/menu/level_buttons.h"

namespace game {

void LevelSelection::Awake() { SetData(); }

void LevelSelection::SetData() {
  if (CurrencyText) CurrencyText->SetText(std::to_string(Prefs().GetInt(PrefKeys::KRBN_CURRENCY, 0)));
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void LevelSelection::CheckLevelsStatus() {
  if (GameManager* gm = GameManager::Instance) ShowUnlocked(*gm, Levels);
}

void LevelSelection::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Lit once, with the glows as the scene has them: no others are put out.
  if (const auto furthest = SelectFurthestUnlocked(*gm, Levels, LevelButtonGlow)) MaxLevelUnlockedIndex = int(*furthest);
}

void LevelSelection::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance;
  // A level that cannot be chosen returns before the click, so it makes no sound.
  if (!gm || !ChooseLevel(*gm, LevelButtonGlow, level)) return;
  PlayClick();
}

}  // namespace game
