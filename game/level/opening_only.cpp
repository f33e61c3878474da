/*
 * Polls the play phase and switches its own object off once that leaves Opening.
 */
#include "game/level/opening_only.h"

#include "engine/core/game_object.h"
#include "game/core/play_state.h"

namespace game {

void OpeningOnly::LateUpdate() {
  const PlayState* director = PlayState::Current();
  // With no current play state, the object stays as it is.
  if (director && director->Phase() != PlayPhase::Opening) Owner().SetActive(false);
}

}  // namespace game
