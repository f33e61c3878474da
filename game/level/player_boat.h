#pragma once
// The driveable boat's game side: holds inside "BoatParking", "PickPassengers"
// and "EndPoint" zones fill the gauge by 0.01 per physics step and act at 1;
// "GameOVer" fails the level; "Look" turns an object towards the boat;
// "BoatTarget" objects vanish on touch. In level 2 it types a story when first
// driven. It routes its engine and water sounds to the effects group.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace engine {
class Image;
}

namespace game {

class PlayerBoat : public engine::Behaviour {
 public:
  static PlayerBoat* Instance;

  ObjRef CharactersOnPlayerBoat;
  std::array<ObjRef, 3> DummyBoats;
  engine::Image* ParkingImage = nullptr;
  int Boat = 0;
  int totalChildsOfEngineSound = 0;
  ObjRef engineSoundAudioSource;
  std::string story;

  void SetEngineSoundVolume();
  void CheckLevel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::GameObject& zone) override;
  void OnTriggerStay(engine::GameObject& zone) override;
  void OnTriggerExit(engine::GameObject& zone) override;

 private:
  engine::Routine<> PlayText();
  engine::Routine<> EnablePassengers();
};

}  // namespace game
