#pragma once
// How the catalogue's boats and the rescuer handle: game data beside the
// catalogue (data_provider.h), handed to the engine's controllers by the play
// scene's make-up (play_actors.cpp). A replay names the boat's tuning, so a
// change here refuses older replays of that boat.
#include "engine/controllers/boat_model.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/controllers/walker_model.h"

namespace game {

// The boat at that catalogue index (0 to kBoatCount - 1; others are clamped).
engine::BoatTuning BoatTuningOf(int index);
// How every boat's engine and wash sound with its speed.
engine::BoatSoundCurve BoatSoundCurve();
engine::WalkerTuning RescuerTuning();

}  // namespace game
