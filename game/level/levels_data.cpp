/*
 * Publishes the level's anchors through Instance for the director to read.
 */
#include "game/level/levels_data.h"

namespace game {

void LevelsData::Awake() { Instance = this; }

}  // namespace game
