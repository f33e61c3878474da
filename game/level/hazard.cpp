/*
 * Looks up why a danger zone loses the level, and fails the level with that reason.
 */
#include "game/level/hazard.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/core/play_state.h"
#include "game/level_ui/play_ui.h"

namespace game {

std::string FailReasonOf(const engine::GameObject& zone) {
  const Hazard* hazard = zone.GetComponent<Hazard>();
  return hazard ? hazard->Reason() : Hazard::kUnnamed;
}

void HitHazard(const engine::GameObject& zone) {
  // Asked before FailLevel, so a zone touched after the end no longer shakes the pads.
  if (!LevelOver())
    if (engine::Input* input = engine::Runtime::Current().FindService<engine::Input>())
      input->Rumble(kHazardRumble, kHazardRumbleSeconds);
  FailLevel(FailReasonOf(zone));
}

}  // namespace game
