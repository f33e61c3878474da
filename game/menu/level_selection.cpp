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
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (std::size_t i = 0; i < Levels.size() && i < gm->LevelsDataList.size(); ++i)
    if (!gm->LevelsDataList[i]->IsLocked) UnlockLook(Levels[i]);
}

void LevelSelection::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::size_t k = LeadingUnlocked(gm->LevelsDataList, Levels.size());
  if (k == 0) return;
  MaxLevelUnlockedIndex = int(k) - 1;
  // Filled once, with the glows as the scene has them: no others are put out.
  if (k - 1 < LevelButtonGlow.size()) SetActive(LevelButtonGlow[k - 1], true);
  gm->SelectedLevel = gm->LevelsDataList[k - 1];
}

void LevelSelection::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm || level < 1 || level > int(gm->LevelsDataList.size())) return;
  const std::size_t i = std::size_t(level - 1);
  gm->SelectedLevel = gm->LevelsDataList[i];
  for (const ObjRef& glow : LevelButtonGlow) SetActive(glow, false);
  if (i < LevelButtonGlow.size()) SetActive(LevelButtonGlow[i], true);
  GameLog().Info(std::to_string(gm->SelectedLevel->Id));
  PlayClick();
}

}  // namespace game
