/*
 * Builds the level and boat lists from fixed tables. Each call allocates new records, so a lock
 * cleared in one returned list does not show in a list from another call. Only the first level and
 * the first boat start unlocked.
 */
#include "game/core/data_provider.h"

namespace game {

LevelList DataProvider::GetLevelsDataList() {
  struct Row {
    int time, reward, people;
    const char* description;
  };
  static const Row rows[] = {
      {180, 200, 1, "Level 01\n Fin Whale is going to attack a guy, Move fast and rescue him!"},
      {300, 200, 2, "Level 02\n People are drowning, Go and rescue them!"},
      {200, 300, 2, "Level 03\n A couple lost their way On an island, You have to take them back"},
      {200, 400, 1, "Level 04\n A girl is drowning, save her life, move fast!!!"},
      {300, 500, 2,
       "Level 05\n It is an emergency situation, Helicopter is just crash landed\n Save people!"},
      {250, 500, 2,
       "Level 06\n Rescue! A couple lost their way On an island, You have to\n take them back"},
      {300, 500, 2,
       "Level 07\n Fin Whale is going to attack people, Rescue and take them\n back to beach!"},
      {300, 600, 2, "Level 08\n Ship on fire, You have to move fast and rescue the important lives!"},
      {300, 600, 3, "Level 09\n helicopter just crashed, Get your boat and move fast to rescue!"},
      {300, 600, 2, "Level 10\n Ship on fire, You have to move fast and rescue the important lives!"},
      {300, 600, 2, "Level 11\n People are drowning, Go and rescue them!"},
      {300, 600, 3, "Level 12\n People are drowning, Go and rescue them!"},
      {200, 1000, 2,
       "Level 13\n A couple lost their way On an island, You have to take them back!"},
      {300, 1000, 2,
       "Level 14\n Fin Whale is going to attack people, Rescue and take them\n back to beach!"},
      {300, 1000, 2,
       "Level 15\n Ship on fire, You have to move fast and rescue the important lives!"},
  };
  // Adding or dropping a row without changing kLevelCount stops the build here.
  static_assert(sizeof rows / sizeof rows[0] == kLevelCount);
  LevelList list;
  int id = 1;
  for (const Row& r : rows) {
    // The row's position decides id, name and lock: the third row becomes id 3, "Level3", locked.
    // A row inserted in the middle renumbers those after it, while the number inside each
    // description stays as typed.
    list.push_back(std::make_shared<LevelItem>(id, "Level" + std::to_string(id), id != 1, r.time,
                                               r.reward, r.people, r.description));
    ++id;
  }
  return list;
}

VehicleList DataProvider::GetVehiclesDataList() {
  // Ids are written out here, not counted as for levels; after the lock flag come price, speed,
  // acceleration and handling.
  return {
      std::make_shared<VehicleItem>(1, "Boat1", false, 0, 0.6f, 0.5f, 0.45f),
      std::make_shared<VehicleItem>(2, "Boat2", true, 3000, 0.7f, 0.6f, 0.65f),
      std::make_shared<VehicleItem>(3, "Boat3", true, 5000, 0.8f, 0.75f, 0.8f),
  };
}

}  // namespace game
