#include "game/level/levels_data.h"

namespace game {

LevelsData* LevelsData::Instance = nullptr;

void LevelsData::Awake() { Instance = this; }

void LevelsData::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// A runtime's teardown frees objects without OnDestroy; the next run must not
// find this one registered.
LevelsData::~LevelsData() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
