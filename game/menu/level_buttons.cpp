#include "game/menu/level_buttons.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/best_times.h"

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
    text->SetText(ms > 0 ? "Best " + SecondsText(ms) : std::string());
}

std::size_t LeadingUnlocked(const LevelList& levels, std::size_t buttons) {
  std::size_t k = 0;
  while (k < buttons && k < levels.size() && !levels[k]->IsLocked) ++k;
  return k;
}

}  // namespace game
