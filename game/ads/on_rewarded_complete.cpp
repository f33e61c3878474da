/*
 * Pays out the pending free-cash mark on demand, provided both managers exist.
 */
#include "game/ads/on_rewarded_complete.h"

#include "game/ads/game_utils.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"

namespace game {

void OnRewardedComplete::Awake() {
  if (Instance && Instance != this) {
    Rt().Destroy(Owner());
    return;
  }
  Instance = this;
}

void OnRewardedComplete::GiveReward() {
  HuaweiAdsManager* ads = HuaweiAdsManager::Instance;
  GameManager* game = GameManager::Instance;
  // The mark is taken last: a missing manager returns before it is cleared, and it stays pending.
  if (!ads || !game || !ads->TakeFreeCashMark()) return;
  game->UpdateCurrencyStatus(GameUtils::FREE_CASH_REWARD);
}

}  // namespace game
