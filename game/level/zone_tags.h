#pragma once
// The tags of the play scene's trigger zones, exactly as the level content sets
// them; the boat and the rescuer match a contact by these, and the level loader
// accepts no other.
#include <algorithm>
#include <array>
#include <string_view>

namespace game {

struct ZoneTags {
  static constexpr const char* Character = "Character";
  static constexpr const char* DropCharacter = "DropCharacter";
  static constexpr const char* DummyBoat = "DummyBoat";
  static constexpr const char* BoatPickPoint = "BoatPickPoint";
  static constexpr const char* BoatParking = "BoatParking";
  static constexpr const char* PickPassengers = "PickPassengers";
  static constexpr const char* EndPoint = "EndPoint";
  static constexpr const char* GameOVer = "GameOVer";
  static constexpr const char* Look = "Look";
  static constexpr const char* BoatTarget = "BoatTarget";

  static constexpr std::array<const char*, 10> All = {Character,   DropCharacter, DummyBoat, BoatPickPoint,
                                                      BoatParking, PickPassengers, EndPoint, GameOVer,
                                                      Look,        BoatTarget};
  static bool Contains(std::string_view tag) {
    return std::any_of(All.begin(), All.end(), [&](const char* t) { return tag == t; });
  }
  // Zones the boat stops and holds in while the gauge fills: parking, picking
  // passengers up, the end of a level reached by boat.
  static bool HoldsBoat(std::string_view tag) { return tag == BoatParking || tag == PickPassengers || tag == EndPoint; }
};

}  // namespace game
