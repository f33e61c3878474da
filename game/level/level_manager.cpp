/*
 * Moves a level between its opening, on-foot and boat phases by switching scene objects on and off
 * and standing them at marker objects. Awake takes the level and boat from the game manager, Start
 * places the rescuer and both versions of the boat, and a timer ends the opening. After that each
 * phase change is a fade routine whose callback swaps the objects and then sets controlPhase_,
 * which Phase and ControlTarget read. Boat is the shared index that picks the driven boat, its
 * dummy and the marker for standing on it.
 */
#include "game/level/level_manager.h"

#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/levels_data.h"
#include "game/level_ui/play_ui.h"

namespace game {

namespace {

// Copies the pose once, so the object does not follow the anchor afterwards. If either reference
// is empty, the object keeps its place.
void PlaceAt(const ObjRef& object, const ObjRef& anchor) {
  engine::GameObject* o = object.Get();
  engine::GameObject* a = anchor.Get();
  if (!o || !a) return;
  o->GetTransform().SetPosition(a->GetTransform().Position());
  o->GetTransform().SetRotation(a->GetTransform().Rotation());
}

// An index outside the list, such as -1, gives an empty reference, which PlaceAt ignores.
ObjRef At(const std::array<ObjRef, kBoatCount>& list, int index) {
  return index >= 0 && index < kBoatCount ? list[std::size_t(index)] : ObjRef();
}

}  // namespace

engine::GameObject* LevelManager::SelectedBoat() const { return At(Boats, Boat).Get(); }

// The end of the game overrides the result without touching controlPhase_, so ControlTarget still
// returns the rescuer or boat after Phase reports Outcome.
PlayPhase LevelManager::Phase() const {
  const GameManager* gm = GameManager::Instance;
  return gm && gm->IsGameEnded ? PlayPhase::Outcome : controlPhase_;
}

engine::GameObject* LevelManager::ControlTarget() const {
  switch (controlPhase_) {
    case PlayPhase::OnFoot: return ThirdPersonPlayer.Get();
    case PlayPhase::Boat: return SelectedBoat();
    case PlayPhase::Opening:
    case PlayPhase::Outcome: break;
  }
  return nullptr;
}

void LevelManager::Awake() {
  Instance = this;
  Register(*this, *this);
  if (SoundManager* sound = SoundManager::Instance) {
    sound->StopMainMenuLoop();
    sound->StartGamePlayLoop();
    sound->StartWavesLoop();
  }
  // Start places the boats by the index chosen here, so this has to come first.
  SetLevel();
  Invoke("DisableAnimatedCamera", kOpeningSeconds, [this] { DisableAnimatedCamera(); });
}

void LevelManager::Start() { SetBoatAndThirdPersonPositions(); }

void LevelManager::SetLevel() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->SelectedLevel || !gm->SelectedVehicle) return;
  Level = gm->SelectedLevel->Id;
  Boat = gm->SelectedBoatIndex();
  // Ids count from 1 and the array from 0: level 5 switches on Levels[4].
  if (Level >= 1 && Level <= kLevelCount) SetActive(Levels[std::size_t(Level - 1)], true);
}

void LevelManager::SetBoatAndThirdPersonPositions() {
  SetActive(At(DummyBoats, Boat), true);
  LevelsData* data = LevelsData::Instance;
  if (!data) return;
  PlaceAt(ThirdPersonObject, data->ThirdPersonStartPoint);
  PlaceAt(SelectedBoat(), data->BoatStartPoint);
  // Both versions share one start point, so the driven boat appears where the dummy stood when
  // EnableBoatControls swaps them.
  PlaceAt(At(DummyBoats, Boat), data->BoatStartPoint);
}

void LevelManager::DisableAnimatedCamera() {
  StartRoutine("EnableThirdPersonPlayerAndControls", EnableThirdPersonPlayerAndControls());
  // The delay counts from here, alongside the fade, not from the fade's end.
  Invoke("SetArrowTarget", kArrowDelaySeconds, [this] { SetArrowTarget(); });
}

void LevelManager::SetArrowTarget() {
  if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) arrow->UpdateArrowTarget();
  if (PlayUI* ui = PlayUI::Instance) ui->DisableDescriptionImage();
}

void LevelManager::SetBoatControls() { StartRoutine("EnableBoatControls", EnableBoatControls()); }

void LevelManager::SetDummyBoat() {
  StartRoutine("EnableThirdPersonPlayerAndDummyBoat", EnableThirdPersonPlayerAndDummyBoat());
}

FadeObjects LevelManager::Fades() const { return {BlackIn, BlackOut, fadesRunning_}; }

engine::Routine<> LevelManager::EnableThirdPersonPlayerAndControls() {
  return FadeThrough([this] { return Fades(); }, [this] {
    if (LevelsData* data = LevelsData::Instance) SetActive(data->StartCamera, false);
    SetActive(Arrow, true);
    if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) arrow->SetArrowPositionOnThirdPerson();
    SetActive(ThirdPersonObject, true);
    SetActive(ThirdPersonControls, true);
    // Until this runs, ControlTarget returns null and nothing is steered.
    controlPhase_ = PlayPhase::OnFoot;
  });
}

engine::Routine<> LevelManager::EnableBoatControls() {
  return FadeThrough([this] { return Fades(); }, [this] {
    // The arrow is switched off right after, but its walk through the targets
    // still has to move on to the boat's first one.
    if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) arrow->UpdateArrowTarget();
    SetActive(Arrow, false);
    SetActive(ThirdPersonObject, false);
    SetActive(ThirdPersonControls, false);
    SetActive(At(DummyBoats, Boat), false);
    if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) arrow->SetArrowPositionOnBoat();
    // Left on when the boat phase ends: the buttons only act while BoatControls shows.
    if (DrivingButtons) DrivingButtons->SetEnabled(true);
    SetActive(BoatControls, true);
    SetActive(SelectedBoat(), true);
    SetActive(BoatCamera, true);
    controlPhase_ = PlayPhase::Boat;
  });
}

engine::Routine<> LevelManager::EnableThirdPersonPlayerAndDummyBoat() {
  return FadeThrough([this] { return Fades(); }, [this] {
    SetActive(SelectedBoat(), false);
    SetActive(BoatCamera, false);
    SetActive(BoatControls, false);
    SetActive(Arrow, true);
    if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) {
      arrow->UpdateArrowTarget();
      arrow->SetArrowPositionOnThirdPerson();
    }
    // Done before ThirdPersonObject is switched on below, so the rescuer is already at the chosen
    // boat's marker when shown.
    PlaceAt(ThirdPersonPlayer, At(ThirdPersonPositionOnDummyBoat, Boat));
    SetActive(At(DummyBoats, Boat), true);
    SetActive(ThirdPersonObject, true);
    SetActive(ThirdPersonControls, true);
    controlPhase_ = PlayPhase::OnFoot;
  });
}

}  // namespace game
