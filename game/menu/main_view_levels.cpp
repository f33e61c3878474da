// MainView: the level list, the pre-selected level and the start of play.
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/best_times.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"
#include "game/menu/level_buttons.h"
#include "game/menu/main_view.h"
#include "game/menu/menu_values.h"

namespace game {

void MainView::CheckLevelsStatus() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  for (std::size_t i = 0; i < Levels.size() && i < gm->LevelsDataList.size(); ++i) {
    // The records are those of the boat chosen on the boat panel.
    SetBestTime(Levels[i], gm->SelectedVehicle ? BestTimeMs(Prefs(), gm->LevelsDataList[i]->Name,
                                                              gm->SelectedVehicle->Name)
                                               : 0);
    if (gm->LevelsDataList[i]->IsLocked) continue;
    UnlockLook(Levels[i]);
    SetLevelStatus(Levels[i], MenuValues::kCompleted);
  }
}

void MainView::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const std::size_t k = LeadingUnlocked(gm->LevelsDataList, Levels.size());
  // The first level is always unlocked; a list without buttons has nothing to mark.
  if (k == 0) return;
  MaxLevelUnlockedIndex = int(k) - 1;
  for (const ObjRef& glow : LevelButtonGlow) SetActive(glow, false);
  if (k - 1 < LevelButtonGlow.size()) SetActive(LevelButtonGlow[k - 1], true);
  SetLevelStatus(Levels[k - 1], MenuValues::kNew);
  gm->SelectedLevel = gm->LevelsDataList[k - 1];
  if (LevelsDescriptionText) LevelsDescriptionText->SetText(gm->SelectedLevel->Description);

  // Entering the panel again moves the shake instead of stacking a second one
  // on top, which would grow the button's wobble with every visit.
  if (engine::GameObject* old = shakeTarget_.Get(); old && shake_.Kill())
    old->GetTransform().SetLocalScale({1, 1, 1});
  if (engine::GameObject* button = Levels[k - 1].Get()) {
    shake_ = engine::Tweens()
                 .ShakeScale(*button, MenuValues::kShakeCycle, MenuValues::kShakeStrength,
                             MenuValues::kShakeVibrato, MenuValues::kShakeRandomness, true)
                 .SetLoops(-1)
                 .SetRealTime(true);
    shakeTarget_ = button;
  }
}

void MainView::SetLevelsData() {
  CheckLevelsStatus();
  GetMaxLevelUnlockedIndex();
}

void MainView::OnLevelButtonClick(int level) {
  GameManager* gm = GameManager::Instance();
  if (!gm || level < 1 || level > int(gm->LevelsDataList.size())) return;
  const std::size_t i = std::size_t(level - 1);
  gm->SelectedLevel = gm->LevelsDataList[i];
  for (const ObjRef& glow : LevelButtonGlow) SetActive(glow, false);
  SetActive(HandPng, false);
  if (i < LevelButtonGlow.size()) SetActive(LevelButtonGlow[i], true);
  GameLog().Info(std::to_string(gm->SelectedLevel->Id));
  if (LevelsDescriptionText) LevelsDescriptionText->SetText(gm->SelectedLevel->Description);
  PlayClick();
}

void MainView::OnScrollRectClick() { SetActive(HandPng, false); }

void MainView::OnLevelSelectionPlayClicked() {
  PlayClick();
  SetActive(LoadingPanel, true);
  if (HuaweiAdsManager* ads = HuaweiAdsManager::Instance) ads->HideBanner();
  Invoke("LoadLevel", MenuValues::kLoadLevelDelay, [this] { LoadLevel(); });
}

void MainView::LoadLevel() { Rt().GetScenes().Load(SceneNames::GAME_PLAY); }

}  // namespace game
