/*
 * Reacts to the trigger zones the rescuer swims into and moves the rescue along by switching
 * figures on and off. Who is being carried is not stored: it is the first active entry of
 * DummyCharactersOnThirdPerson. That entry's index also picks the seat on the dummy boat and the
 * figure on the beach, so the three lists must keep the same order. Start has to run before the
 * zones matter, as it fills the seats and the passenger count that the hand-over compares with.
 */
#include "game/level/player1.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/boarding.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/player_boat.h"
#include "game/level/rescue_cheer.h"
#include "game/level/zone_tags.h"
#include "game/level/hazard.h"
#include "game/level/level_content.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/play_ui.h"

namespace game {

namespace {

void AdvanceArrow() {
  if (ArrowFollowTarget::Instance) ArrowFollowTarget::Instance->UpdateArrowTarget();
}

// 0 stands for no game manager or no selected level.
int SelectedLevelId() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->SelectedLevel ? gm->SelectedLevel->Id : 0;
}

// The first carried figure that is shown, or −1.
int CarriedIndex(const ObjRefs& carried) {
  for (std::size_t i = 0; i < carried.size(); ++i)
    if (IsActive(carried[i])) return int(i);
  return -1;
}

}  // namespace

bool Player1::HandsOverToBoat(int level) { return IsHandOverLevel(level); }

void Player1::Start() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->SelectedLevel) NoOfPassengersToPick = gm->SelectedLevel->NoOfPassengersToPick;
  const int boat = gm ? gm->SelectedBoatIndex() : -1;
  // Without a game manager, or with an index outside the boats, this stays null and
  // CharactersOnDummyBoat is left as it was.
  const ObjRefs* seats = boat >= 0 && boat < kBoatCount ? &(this->*kSeatsOfBoat[std::size_t(boat)]) : nullptr;
  // The list keeps its own length: with 4 slots and a set of 3 seats, the fourth slot becomes an
  // empty ref, and seats beyond the slots are ignored.
  if (seats)
    for (std::size_t i = 0; i < CharactersOnDummyBoat.size(); ++i)
      CharactersOnDummyBoat[i] = i < seats->size() ? (*seats)[i] : ObjRef();
  SetEngineSoundVolume();
}

void Player1::SetEngineSoundVolume() {
  RouteSoundsToGameSound(Owner(), kSwimmingEffects, engineSoundAudioSource, totalChildsOfEngineSound);
}

void Player1::OnTriggerEnter(engine::GameObject& zone) {
  // A swimmer is taken only while nobody is carried; otherwise the zone stays active and can be
  // entered again later. The zone's name selects the figure to show, so the two names must match
  // exactly.
  if (zone.CompareTag(ZoneTags::Character) && !CheckCurrentDummyCharacterStatus()) {
    ShowDummyCharacterOnThirdPerson(zone.Name());
    RescueCheer::Cheer(zone.GetTransform().Position(), SoundClips::kSwimmerReached);
    zone.SetActive(false);
    if (PlayUI::Instance) PlayUI::Instance->UpdatePeopleText();
    AdvanceArrow();
  }
  if (zone.CompareTag(ZoneTags::BoatPickPoint)) {
    zone.SetActive(false);
    if (LevelManager::Instance) LevelManager::Instance->SetBoatControls();
  }
  if (zone.CompareTag(ZoneTags::DummyBoat)) ShowDummyCharacterOnDummyBoat();
  if (zone.CompareTag(ZoneTags::DropCharacter)) {
    zone.SetActive(false);
    ShowDummyCharacterOnBeach();
  }
  if (zone.CompareTag(ZoneTags::EndPoint)) {
    GameLog().Info("complete");
    if (PlayUI::Instance) PlayUI::Instance->LevelComplete();
  }
  if (zone.CompareTag(ZoneTags::GameOVer)) HitHazard(zone);
}

bool Player1::CheckCurrentDummyCharacterStatus() const { return CarriedIndex(DummyCharactersOnThirdPerson) >= 0; }

void Player1::ShowDummyCharacterOnThirdPerson(const std::string& name) {
  for (const ObjRef& figure : DummyCharactersOnThirdPerson) {
    engine::GameObject* o = figure.Get();
    if (o && o->Name() == name) {
      o->SetActive(true);
      return;
    }
  }
}

void Player1::ShowDummyCharacterOnDummyBoat() {
  if (const int i = CarriedIndex(DummyCharactersOnThirdPerson); i >= 0) {
    SetActive(DummyCharactersOnThirdPerson[std::size_t(i)], false);
    if (std::size_t(i) < CharactersOnDummyBoat.size()) SetActive(CharactersOnDummyBoat[std::size_t(i)], true);
    PlayEffectAt(SoundClips::kPeopleAboard, Owner().GetTransform().Position());
    AdvanceArrow();
    ++PassengersPicked;
  }
  // Tested on every touch of the dummy boat, even with nobody carried, so IsBoatOn is what limits
  // the hand-over to one time. With 3 to pick, the third seating makes 3 == 3 and, in a hand-over
  // level, boards everybody and asks for the boat controls.
  if (PassengersPicked == NoOfPassengersToPick && HandsOverToBoat(SelectedLevelId()) && !IsBoatOn) {
    IsBoatOn = true;
    if (LevelsData* data = LevelsData::Instance)
      BoardPassengers(data->Passengers, PlayerBoat::Instance ? PlayerBoat::Instance->CharactersOnPlayerBoat : ObjRef());
    if (LevelManager::Instance) LevelManager::Instance->SetBoatControls();
  }
}

// PassengersPicked is left alone here: only seating on the dummy boat counts towards the
// hand-over.
void Player1::ShowDummyCharacterOnBeach() {
  const int i = CarriedIndex(DummyCharactersOnThirdPerson);
  if (i < 0) return;
  SetActive(DummyCharactersOnThirdPerson[std::size_t(i)], false);
  if (LevelsData* data = LevelsData::Instance; data && std::size_t(i) < data->DummyCharactersOnBeach.size())
    SetActive(data->DummyCharactersOnBeach[std::size_t(i)], true);
  PlayEffectAt(SoundClips::kPeopleAboard, Owner().GetTransform().Position());
  AdvanceArrow();
}

}  // namespace game
