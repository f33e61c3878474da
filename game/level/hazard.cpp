#include "game/level/hazard.h"

#include "engine/core/game_object.h"

namespace game {

std::string FailReasonOf(const engine::GameObject& zone) {
  const Hazard* hazard = zone.GetComponent<Hazard>();
  return hazard ? hazard->Reason() : Hazard::kUnnamed;
}

}  // namespace game
