/*
 * Offers levels and boats as plain buttons and hands the choice to GameManager before loading the
 * play scene. Start resets time and sound and takes over an unlocked boat already selected; a boat
 * click only changes boat_ and redraws, and a level click is what commits both choices and starts
 * play.
 */
#include "game/menu/quick_start.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/core/services.h"

namespace game {

void QuickStart::Start() {
  Rt().SetTimeScale(1);
  if (SoundManager* sm = SoundManager::Instance()) {
    sm->StartMainMenuLoop();
    sm->StopWavesLoop();
    sm->StopGamePlayLoop();
  }
  GameManager* gm = GameManager::Instance();
  // Without an unlocked selected boat, boat_ keeps its initial 1.
  if (gm && gm->SelectedVehicle && !gm->SelectedVehicle->IsLocked) boat_ = gm->SelectedVehicle->Id;
  Refresh();
}

void QuickStart::Refresh() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Stops at the shorter list, so spare buttons or spare levels are left alone.
  for (std::size_t i = 0; i < LevelButtons.size() && i < gm->LevelsDataList.size(); ++i)
    LevelButtons[i]->SetInteractable(!gm->LevelsDataList[i]->IsLocked);
  for (std::size_t i = 0; i < BoatButtons.size() && i < gm->VehiclesDataList.size(); ++i)
    BoatButtons[i]->SetInteractable(!gm->VehiclesDataList[i]->IsLocked);
  if (CashText) CashText->SetText(std::to_string(gm->Currency) + " xp");
  if (BoatText) BoatText->SetText("Boat " + std::to_string(boat_));
}

void QuickStart::OnBoatClicked(int boat) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
  boat_ = boat;
  Refresh();
}

void QuickStart::OnLevelClicked(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm || level < 1 || level > int(gm->LevelsDataList.size())) return;
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayButtonClickSound();
  gm->SelectedLevel = gm->LevelsDataList[level - 1];
  // Levels and boats are numbered from 1, so boat 1 is entry 0. Since Start fills boat_ from Id,
  // the ids must follow the order of VehiclesDataList.
  gm->SelectedVehicle = gm->VehiclesDataList[boat_ - 1];
  Rt().LoadScene(SceneNames::GAME_PLAY);
}

}  // namespace game
