/*
 * Puts the reason for a failure on screen, then reports the failure.
 */
#include "game/level_ui/fail_reason.h"

#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/level_ui/play_ui.h"

namespace game {

void FailReason::Report(const std::string& reason) {
  const GameManager* gm = GameManager::Instance();
  // Without a game manager the level counts as still running.
  if ((gm && gm->IsGameEnded) || !ReasonText) return;
  ReasonText->SetText(reason);
}

void FailReason::Awake() { Instance = this; }

void FailLevel(const std::string& reason) {
  // Must come before LevelFail, because Report drops reasons once IsGameEnded is set.
  if (FailReason* shown = FailReason::Instance) shown->Report(reason);
  if (PlayUI::Instance) PlayUI::Instance->LevelFail();
}

}  // namespace game
