#pragma once
// Shown only while the level opens: the people a level keeps hidden until
// the arrow comes to them are seen in the opening flight, so the player knows
// what the level is about, and are gone once play begins (their own zones
// then appear in their turn).
#include "engine/core/behaviour.h"

namespace game {

class OpeningOnly : public engine::Behaviour {
 public:
  void LateUpdate() override;
};

}  // namespace game
