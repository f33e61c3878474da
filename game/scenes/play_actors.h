#pragma once
// The boats and the rescuer as the "GamePlay" scene builds them: their bodies,
// outlines, sounds and controllers. The test rig builds with the same calls, so
// what a test drives cannot drift from what a player drives.
#include "engine/controllers/boat_model.h"
#include "game/core/tunings.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// Hull of boat `index` (0 to 2), width by length; its parked copy has the same outline.
engine::Vec2 BoatHull(int index);

// Makes `boat` the drivable boat `index`: its body, hull, engine and water sounds
// and controller.
void EquipBoat(engine::GameObject& boat, int index);

// Makes `player` the rescuer: its body, outline, walking controller and swimming
// effects. Returns the swimming effects' object, for the art to dress.
engine::GameObject& EquipRescuer(engine::GameObject& player);

}  // namespace game
