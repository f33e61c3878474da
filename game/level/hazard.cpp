/*
 * Finds the reason a danger zone carries and fails the level with it, shaking the pads first if
 * the game is still on.
 */
#include "game/level/hazard.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/level_ui/fail_reason.h"

namespace game {

std::string FailReasonOf(const engine::GameObject& zone) {
  const Hazard* hazard = zone.GetComponent<Hazard>();
  return hazard ? hazard->Reason() : Hazard::kUnnamed;
}

void HitHazard(const engine::GameObject& zone) {
  const GameManager* gm = GameManager::Instance();
  // Decided before FailLevel is called, and only the shake depends on it.
  if (gm && !gm->IsGameEnded)
    if (engine::Input* input = engine::Runtime::Current().FindService<engine::Input>())
      input->Rumble(kHazardRumble, kHazardRumbleSeconds);
  FailLevel(FailReasonOf(zone));
}

}  // namespace game
