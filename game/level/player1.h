#pragma once
// The rescuer's game side: picks people up from the water, seats them on the
// dummy boat or drops them on the beach, hands over to the boat, and completes or
// fails the level at the end and danger zones. One person is carried at a time.
#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/data_provider.h"
#include "game/core/object_ref.h"

namespace game {

class Player1 : public engine::Behaviour {
 public:
  // The rescuer's child that holds its swimming sounds and spray; the sounds,
  // kSwimmingSound1 and on, go to the game's sound group.
  static constexpr const char* kSwimmingEffects = "Swimming_ Particles & Sounds";
  static constexpr const char* kSwimmingSound1 = "SwimmingSound1";

  // The levels in which seating the last person takes everybody aboard the
  // boat: the parked-boat levels (level_content.h, whose loader holds the
  // two to agreeing).
  static bool HandsOverToBoat(int level);

  ObjRefs DummyCharactersOnThirdPerson;
  ObjRefs CharactersOnDummyBoat1;
  ObjRefs CharactersOnDummyBoat2;
  ObjRefs CharactersOnDummyBoat3;
  ObjRefs CharactersOnDummyBoat = ObjRefs(4);
  // The three numbered sets above, by boat index (the selected boat's Id − 1).
  static constexpr std::array<ObjRefs Player1::*, kBoatCount> kSeatsOfBoat{
      &Player1::CharactersOnDummyBoat1, &Player1::CharactersOnDummyBoat2, &Player1::CharactersOnDummyBoat3};
  int NoOfPassengersToPick = 0;
  int PassengersPicked = 0;
  bool IsBoatOn = false;
  int totalChildsOfEngineSound = 0;
  ObjRef engineSoundAudioSource;

  bool CheckCurrentDummyCharacterStatus() const;
  void ShowDummyCharacterOnThirdPerson(const std::string& name);
  void ShowDummyCharacterOnDummyBoat();
  void ShowDummyCharacterOnBeach();
  void SetEngineSoundVolume();

  void Start() override;
  void OnTriggerEnter(engine::GameObject& zone) override;
};

}  // namespace game
