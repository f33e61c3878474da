#pragma once
// The driveable boat's game side: holds inside "BoatParking", "PickPassengers"
// and "EndPoint" zones fill the gauge by 0.01 per physics step and act at 1;
// "GameOVer" fails the level; "Look" turns an object towards the boat;
// "BoatTarget" objects vanish on touch. In level 2 it types a story when first
// driven. It routes its engine and water sounds to the effects group.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/data_provider.h"
#include "game/core/object_ref.h"
#include "game/core/instance.h"

namespace engine {
class Image;
}

namespace game {

class PlayerBoat : public engine::Behaviour {
 public:
  static inline SceneInstance<PlayerBoat> Instance;
  // Each physics step inside a hold zone adds this to the gauge; a hold is done
  // when the gauge is full.
  static constexpr float kHoldStep = 0.01f;
  // The level-2 story types one character at a time, then stays a while.
  static constexpr int kStoryLevel = 2;
  static constexpr double kStoryCharSeconds = 0.05;
  static constexpr double kStoryHoldSeconds = 2;
  // Passengers board behind the phase-change fade (fade.h).

  ObjRef CharactersOnPlayerBoat;
  std::array<ObjRef, kBoatCount> DummyBoats;
  engine::Image* ParkingImage = nullptr;
  int Boat = 0;
  int totalChildsOfEngineSound = 0;
  ObjRef engineSoundAudioSource;
  std::string story;

  void SetEngineSoundVolume();
  void CheckLevel();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::GameObject& zone) override;
  void OnTriggerStay(engine::GameObject& zone) override;
  void OnTriggerExit(engine::GameObject& zone) override;

 private:
  // Adds one hold step to the gauge and tells whether it is now full.
  bool FillGauge();
  void SetGauge(float fill);

  // The gauge when the scene gives no image, so that holds still count.
  float fillWithoutImage_ = 0;

  engine::Routine<> PlayText();
  engine::Routine<> EnablePassengers();
};

}  // namespace game
