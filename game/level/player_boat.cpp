/*
 * Runs the boat's timed holds and its touch zones. While the boat stays in a hold zone,
 * OnTriggerStay calls FillGauge once per step, and the zone's action runs on the step that fills
 * the gauge. The gauge lives in ParkingImage, or in fillWithoutImage_ when there is no image, and
 * the hold zones share it. Two routines cover what takes time: typing the story and boarding the
 * passengers behind a fade.
 */
#include "game/level/player_boat.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/controllers/boat_audio.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_captions.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/boarding.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/fade.h"
#include "game/level/hazard.h"
#include "game/level/rescue_cheer.h"
#include "game/level/zone_tags.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/play_ui.h"
#include "game/level_ui/typing.h"

namespace game {

void PlayerBoat::Awake() { Instance = this; }

void PlayerBoat::Start() {
  // With no vehicle selected, Boat keeps the value it already has.
  if (GameManager* gm = GameManager::Instance; gm && gm->SelectedVehicle) Boat = gm->SelectedBoatIndex();
  SetEngineSoundVolume();
  CheckLevel();
}

void PlayerBoat::SetEngineSoundVolume() {
  RouteSoundsToGameSound(Owner(), engine::BoatAudio::kContainer, engineSoundAudioSource, totalChildsOfEngineSound);
}

void PlayerBoat::CheckLevel() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->SelectedLevel || gm->SelectedLevel->Id != kStoryLevel) return;
  // The banner is hidden while the story shows; PlayText brings it back at its end.
  if (HuaweiAdsManager::Instance) HuaweiAdsManager::Instance->HideBanner();
  if (PlayUI* ui = PlayUI::Instance) {
    SetActive(ui->LevelDescriptionImage, true);
    // Emptied first, so that no earlier text shows before the typing begins.
    if (ui->LevelDescriptionText) ui->LevelDescriptionText->SetText("");
  }
  StartRoutine("PlayText", PlayText());
}

engine::Routine<> PlayerBoat::PlayText() {
  // A getter instead of a pointer: it looks PlayUI up at each call and gives null when there is
  // none.
  co_await TypeText([]() -> engine::Text* { return PlayUI::Instance ? PlayUI::Instance->LevelDescriptionText : nullptr; },
                    story, kStoryCharSeconds);
  co_await engine::WaitForSeconds{kStoryHoldSeconds};
  if (PlayUI* ui = PlayUI::Instance) SetActive(ui->LevelDescriptionImage, false);
  if (HuaweiAdsManager::Instance) HuaweiAdsManager::Instance->ShowBanner();
}

void PlayerBoat::SetGauge(float fill) {
  // The clamp matters to FillGauge, which tests for exactly 1: repeated sums of 0.01 need not land
  // on it, but a sum that goes past is cut to 1.
  if (ParkingImage) ParkingImage->SetFillAmount(fill);
  else fillWithoutImage_ = fill < 0 ? 0 : fill > 1 ? 1 : fill;
}

bool PlayerBoat::FillGauge() {
  const float before = ParkingImage ? ParkingImage->FillAmount() : fillWithoutImage_;
  SetGauge(before + kHoldStep);
  const float after = ParkingImage ? ParkingImage->FillAmount() : fillWithoutImage_;
  // A tick at each quarter tells the player to keep still; the full gauge rings.
  const engine::Vec3 here = Owner().GetTransform().Position();
  // Comparing whole quarters before and after gives one tick per crossing. From 0.495 to 0.505,
  // the products with 4 go from 1.98 to 2.02, so the integer rises from 1 to 2 and the second
  // quarter sounds.
  if (after == 1.0f && before < 1.0f) PlayEffectAt(SoundClips::kHoldComplete, here);
  else if (int(after * 4) > int(before * 4) && after < 1.0f)
    PlayEffectAt(SoundClips::kHoldTick, here, HoldQuarterCaption(int(after * 4)));
  return after == 1.0f;
}

void PlayerBoat::OnTriggerStay(engine::GameObject& zone) {
  // The tag test must come first, because FillGauge adds a step as a side effect and must not run
  // for other zones.
  if (zone.CompareTag(ZoneTags::BoatParking) && FillGauge()) {
    engine::GameObject* dummy = Boat >= 0 && Boat < int(DummyBoats.size()) ? DummyBoats[std::size_t(Boat)].Get() : nullptr;
    if (dummy) {
      dummy->GetTransform().SetPosition(zone.GetTransform().Position());
      dummy->GetTransform().SetRotation(zone.GetTransform().Rotation());
    }
    if (LevelManager::Instance) LevelManager::Instance->SetDummyBoat();
    // The gauge is emptied so that the next hold starts from nothing, and the zone is destroyed so
    // that it can't act twice.
    SetGauge(0);
    Rt().Destroy(zone);
  }
  if (zone.CompareTag(ZoneTags::PickPassengers) && FillGauge()) {
    Rt().Destroy(zone);
    SetGauge(0);
    if (PlayUI::Instance) PlayUI::Instance->UpdatePassengerText();
    StartRoutine("EnablePassengers", EnablePassengers());
  }
  if (zone.CompareTag(ZoneTags::EndPoint) && FillGauge()) {
    Rt().Destroy(zone);
    if (PlayUI::Instance) PlayUI::Instance->LevelComplete();
  }
}

void PlayerBoat::OnTriggerExit(engine::GameObject& zone) {
  // This applies to parking zones alone; leaving another hold zone keeps the gauge as it stands.
  if (zone.CompareTag(ZoneTags::BoatParking)) SetGauge(0);
}

void PlayerBoat::OnTriggerEnter(engine::GameObject& zone) {
  if (zone.CompareTag(ZoneTags::GameOVer)) HitHazard(zone);
  if (zone.CompareTag(ZoneTags::Look))
    if (auto* look = zone.GetComponent<LookAt>()) look->SetEnabled(true);
  if (zone.CompareTag(ZoneTags::BoatTarget)) Rt().Destroy(zone);
}

engine::Routine<> PlayerBoat::EnablePassengers() {
  // Without a level manager the fade gets an empty set of objects.
  auto fades = [] {
    const LevelManager* director = LevelManager::Instance;
    return director ? director->Fades() : FadeObjects{};
  };
  return FadeThrough(
      fades,
      [this] {
        if (LevelsData* data = LevelsData::Instance) BoardPassengers(data->Passengers, CharactersOnPlayerBoat);
        RescueCheer::Cheer(Owner().GetTransform().Position(), SoundClips::kPeopleAboard);
      },
      [] {
        if (ArrowFollowTarget::Instance) ArrowFollowTarget::Instance->UpdateArrowTarget();
      });
}

}  // namespace game
