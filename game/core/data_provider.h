#pragma once
// The shipped catalogue: fifteen levels and three boats, in Id order, with every
// value fixed here. Each call builds fresh records; saved unlocks are applied by
// the game state manager afterwards.
#include "game/core/catalogue_items.h"

namespace game {

// How many boats and levels the game has: every list, scene and check of them
// is sized from these.
inline constexpr int kBoatCount = 3;
inline constexpr int kLevelCount = 15;

class DataProvider {
 public:
  static LevelList GetLevelsDataList();
  static VehicleList GetVehiclesDataList();
};

}  // namespace game
