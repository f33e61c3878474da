/*
 * Ties the level catalogue to a list's buttons purely by position: entry i belongs to button i and
 * glow i. The lists may differ in length, so each index is checked first, and a missing child or
 * component is passed over without effect. Pre-selection and a press both write the GameManager's
 * SelectedLevel.
 */
#include "game/menu/level_buttons.h"
#include "engine/i18n/message.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/best_times.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"

namespace game {

void UnlockLook(const ObjRef& button) {
  engine::GameObject* obj = button.Get();
  if (!obj) return;
  if (auto* b = obj->GetComponent<engine::Button>()) b->SetInteractable(true);
  if (engine::GameObject* lock = obj->Find("Lock")) lock->SetActive(false);
}

void SetLevelStatus(const ObjRef& button, const std::string& status) {
  engine::GameObject* obj = button.Get();
  engine::GameObject* label = obj ? obj->Find("LevelStatusText") : nullptr;
  if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->SetText(status);
}

void SetBestTime(const ObjRef& button, int ms) {
  engine::GameObject* obj = button.Get();
  engine::GameObject* label = obj ? obj->Find("BestTimeText") : nullptr;
  if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
    ms > 0 ? text->SetMessage(engine::Tr("Best {1} Sec", engine::DecimalArg(HundredthsText(ms)))) : text->SetText("");
}

// Stops at the first locked level: open, open, locked, open gives 2.
std::size_t LeadingUnlocked(const LevelList& levels, std::size_t buttons) {
  std::size_t k = 0;
  while (k < buttons && k < levels.size() && !levels[k]->IsLocked) ++k;
  return k;
}

void ShowUnlocked(const GameManager& gm, const ObjRefs& buttons, const std::function<void(std::size_t)>& also) {
  for (std::size_t i = 0; i < buttons.size() && i < gm.LevelsDataList.size(); ++i) {
    // Skips a locked level rather than stopping, so one unlocked after a gap still gets its look.
    // Locked buttons are left as they were.
    if (gm.LevelsDataList[i]->IsLocked) continue;
    UnlockLook(buttons[i]);
    if (also) also(i);
  }
}

std::optional<std::size_t> SelectFurthestUnlocked(GameManager& gm, const ObjRefs& buttons, const ObjRefs& glows) {
  const std::size_t k = LeadingUnlocked(gm.LevelsDataList, buttons.size());
  if (k == 0) return std::nullopt;
  // The selection below is made even when there are fewer glows than buttons.
  if (k - 1 < glows.size()) SetActive(glows[k - 1], true);
  gm.SelectedLevel = gm.LevelsDataList[k - 1];
  return k - 1;
}

const LevelItem* ChooseLevel(GameManager& gm, const ObjRefs& glows, int level) {
  // `level` counts from 1: of 10 levels, 10 picks index 9, while 0 and 11 change neither selection
  // nor glows.
  if (level < 1 || level > int(gm.LevelsDataList.size())) return nullptr;
  const std::size_t i = std::size_t(level - 1);
  gm.SelectedLevel = gm.LevelsDataList[i];
  for (const ObjRef& glow : glows) SetActive(glow, false);
  if (i < glows.size()) SetActive(glows[i], true);
  GameLog().Info(std::to_string(gm.SelectedLevel->Id));
  return gm.SelectedLevel.get();
}

}  // namespace game
