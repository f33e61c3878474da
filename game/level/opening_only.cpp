/*
 * Switches its owner off once the director has left the opening; without a director it stays.
 */
#include "game/level/opening_only.h"

#include "engine/core/game_object.h"
#include "game/level/level_manager.h"

namespace game {

void OpeningOnly::LateUpdate() {
  const LevelManager* director = LevelManager::Instance;
  if (director && director->Phase() != PlayPhase::Opening) Owner().SetActive(false);
}

}  // namespace game
