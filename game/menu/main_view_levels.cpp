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
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The records are those of the boat chosen on the boat panel.
  for (std::size_t i = 0; i < Levels.size() && i < gm->LevelsDataList.size(); ++i)
    SetBestTime(Levels[i], gm->SelectedVehicle ? BestTimeMs(Prefs(), gm->LevelsDataList[i]->Name,
                                                              gm->SelectedVehicle->Name)
                                               : 0);
  ShowUnlocked(*gm, Levels, [this](std::size_t i) { SetLevelStatus(Levels[i], MenuValues::kCompleted); });
}

void MainView::GetMaxLevelUnlockedIndex() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The first level is always unlocked; a list without buttons has nothing to mark.
  if (LeadingUnlocked(gm->LevelsDataList, Levels.size()) == 0) return;
  for (const ObjRef& glow : LevelButtonGlow) SetActive(glow, false);
  const std::size_t k = *SelectFurthestUnlocked(*gm, Levels, LevelButtonGlow) + 1;
  MaxLevelUnlockedIndex = int(k) - 1;
  SetLevelStatus(Levels[k - 1], MenuValues::kNew);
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
  GameManager* gm = GameManager::Instance;
  const LevelItem* chosen = gm ? ChooseLevel(*gm, LevelButtonGlow, level) : nullptr;
  if (!chosen) return;
  SetActive(HandPng, false);
  if (LevelsDescriptionText) LevelsDescriptionText->SetText(chosen->Description);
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
