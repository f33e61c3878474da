#pragma once
// The shipped catalogue: fifteen levels and three boats, in Id order, with every
// value fixed here. Each call builds fresh records; saved unlocks are applied by
// the game state manager afterwards.
#include "game/core/catalogue_items.h"

namespace game {

class DataProvider {
 public:
  static LevelList GetLevelsDataList();
  static VehicleList GetVehiclesDataList();
};

}  // namespace game
