#include "game/level/player_boat.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/controllers/boat_audio.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/boarding.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/zone_tags.h"
#include "game/level/hazard.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/play_ui.h"

namespace game {

PlayerBoat* PlayerBoat::Instance = nullptr;

namespace {

// UTF-8 characters, so that an accented letter never shows half typed.
std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void PlayerBoat::Awake() { Instance = this; }

void PlayerBoat::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

PlayerBoat::~PlayerBoat() {
  if (Instance == this) Instance = nullptr;
}

void PlayerBoat::Start() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->SelectedVehicle) Boat = gm->SelectedVehicle->Id - 1;
  SetEngineSoundVolume();
  CheckLevel();
}

void PlayerBoat::SetEngineSoundVolume() {
  RouteSoundsToGameSound(Owner(), engine::BoatAudio::kContainer, engineSoundAudioSource, totalChildsOfEngineSound);
}

void PlayerBoat::CheckLevel() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SelectedLevel || gm->SelectedLevel->Id != kStoryLevel) return;
  if (HuaweiAdsManager::Instance) HuaweiAdsManager::Instance->HideBanner();
  if (PlayUI* ui = PlayUI::Instance) {
    SetActive(ui->LevelDescriptionImage, true);
    if (ui->LevelDescriptionText) ui->LevelDescriptionText->SetText("");
  }
  StartRoutine("PlayText", PlayText());
}

engine::Routine<> PlayerBoat::PlayText() {
  for (const std::string& character : SplitCharacters(story)) {
    if (PlayUI* ui = PlayUI::Instance; ui && ui->LevelDescriptionText)
      ui->LevelDescriptionText->SetText(ui->LevelDescriptionText->GetText() + character);
    co_await engine::WaitForSeconds{kStoryCharSeconds};
  }
  co_await engine::WaitForSeconds{kStoryHoldSeconds};
  if (PlayUI* ui = PlayUI::Instance) SetActive(ui->LevelDescriptionImage, false);
  if (HuaweiAdsManager::Instance) HuaweiAdsManager::Instance->ShowBanner();
}

void PlayerBoat::SetGauge(float fill) {
  if (ParkingImage) ParkingImage->SetFillAmount(fill);
  else fillWithoutImage_ = fill < 0 ? 0 : fill > 1 ? 1 : fill;
}

bool PlayerBoat::FillGauge() {
  const float before = ParkingImage ? ParkingImage->FillAmount() : fillWithoutImage_;
  SetGauge(before + kHoldStep);
  return (ParkingImage ? ParkingImage->FillAmount() : fillWithoutImage_) == 1.0f;
}

void PlayerBoat::OnTriggerStay(engine::GameObject& zone) {
  if (zone.CompareTag(ZoneTags::BoatParking) && FillGauge()) {
    engine::GameObject* dummy = Boat >= 0 && Boat < int(DummyBoats.size()) ? DummyBoats[std::size_t(Boat)].Get() : nullptr;
    if (dummy) {
      dummy->GetTransform().SetPosition(zone.GetTransform().Position());
      dummy->GetTransform().SetRotation(zone.GetTransform().Rotation());
    }
    if (LevelManager::Instance) LevelManager::Instance->SetDummyBoat();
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
  if (zone.CompareTag(ZoneTags::BoatParking)) SetGauge(0);
}

void PlayerBoat::OnTriggerEnter(engine::GameObject& zone) {
  if (zone.CompareTag(ZoneTags::GameOVer)) FailLevel(FailReasonOf(zone));
  if (zone.CompareTag(ZoneTags::Look))
    if (auto* look = zone.GetComponent<LookAt>()) look->SetEnabled(true);
  if (zone.CompareTag(ZoneTags::BoatTarget)) Rt().Destroy(zone);
}

engine::Routine<> PlayerBoat::EnablePassengers() {
  LevelManager* director = LevelManager::Instance;
  if (director) SetActive(director->BlackIn, true);
  co_await engine::WaitForSeconds{kFadeInSeconds};

  if (LevelsData* data = LevelsData::Instance) BoardPassengers(data->Passengers, CharactersOnPlayerBoat);
  director = LevelManager::Instance;
  if (director) {
    SetActive(director->BlackIn, false);
    SetActive(director->BlackOut, true);
  }
  co_await engine::WaitForSeconds{kFadeOutSeconds};

  if ((director = LevelManager::Instance)) SetActive(director->BlackOut, false);
  if (ArrowFollowTarget::Instance) ArrowFollowTarget::Instance->UpdateArrowTarget();
}

}  // namespace game
