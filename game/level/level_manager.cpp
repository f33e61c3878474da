#include "game/level/level_manager.h"

#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/levels_data.h"
#include "game/level_ui/play_ui.h"

namespace game {

LevelManager* LevelManager::Instance = nullptr;

namespace {

void PlaceAt(const ObjRef& object, const ObjRef& anchor) {
  engine::GameObject* o = object.Get();
  engine::GameObject* a = anchor.Get();
  if (!o || !a) return;
  o->GetTransform().SetPosition(a->GetTransform().Position());
  o->GetTransform().SetRotation(a->GetTransform().Rotation());
}

ObjRef At(const std::array<ObjRef, kBoatCount>& list, int index) {
  return index >= 0 && index < kBoatCount ? list[std::size_t(index)] : ObjRef();
}

}  // namespace

engine::GameObject* LevelManager::SelectedBoat() const { return At(Boats, Boat).Get(); }

engine::GameObject* LevelManager::ControlledBody() const {
  if (engine::GameObject* rescuer = ThirdPersonPlayer.Get(); rescuer && rescuer->ActiveInHierarchy()) return rescuer;
  if (engine::GameObject* boat = SelectedBoat(); boat && boat->ActiveInHierarchy()) return boat;
  return nullptr;
}

void LevelManager::Awake() {
  Instance = this;
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->StopMainMenuLoop();
    sound->StartGamePlayLoop();
    sound->StartWavesLoop();
  }
  SetLevel();
  Invoke("DisableAnimatedCamera", kOpeningSeconds, [this] { DisableAnimatedCamera(); });
}

void LevelManager::Start() { SetBoatAndThirdPersonPositions(); }

void LevelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

LevelManager::~LevelManager() {
  if (Instance == this) Instance = nullptr;
}

void LevelManager::SetLevel() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedLevel || !gm->SelectedVehicle) return;
  Level = gm->SelectedLevel->Id;
  Boat = gm->SelectedVehicle->Id - 1;
  if (Level >= 1 && Level <= kLevelCount) SetActive(Levels[std::size_t(Level - 1)], true);
}

void LevelManager::SetBoatAndThirdPersonPositions() {
  SetActive(At(DummyBoats, Boat), true);
  LevelsData* data = LevelsData::Instance;
  if (!data) return;
  PlaceAt(ThirdPersonObject, data->ThirdPersonStartPoint);
  PlaceAt(SelectedBoat(), data->BoatStartPoint);
  PlaceAt(At(DummyBoats, Boat), data->BoatStartPoint);
}

void LevelManager::DisableAnimatedCamera() {
  StartRoutine("EnableThirdPersonPlayerAndControls", EnableThirdPersonPlayerAndControls());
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

FadeObjects LevelManager::Fades() const { return {BlackIn, BlackOut}; }

engine::Routine<> LevelManager::EnableThirdPersonPlayerAndControls() {
  return FadeThrough([this] { return Fades(); }, [this] {
    if (LevelsData* data = LevelsData::Instance) SetActive(data->StartCamera, false);
    SetActive(Arrow, true);
    if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) arrow->SetArrowPositionOnThirdPerson();
    SetActive(ThirdPersonObject, true);
    SetActive(ThirdPersonControls, true);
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
    PlaceAt(ThirdPersonPlayer, At(ThirdPersonPositionOnDummyBoat, Boat));
    SetActive(At(DummyBoats, Boat), true);
    SetActive(ThirdPersonObject, true);
    SetActive(ThirdPersonControls, true);
  });
}

}  // namespace game
