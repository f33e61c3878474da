#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/menu/startup_behaviours.h"
#include "game/scenes/build_list.h"

namespace game {

void PlaceServices(engine::Scene& scene, const GameConfig& config) {
  if (!GameManager::HasInstance()) {
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.ShowDebugLogs = config.showDebugLogs;
  }
  if (!SoundManager::Instance()) scene.CreateObject("SoundManager").AddComponent<SoundManager>();
  if (!HuaweiAdsManager::Instance) {
    auto& ads = scene.CreateObject("HuaweiAdsManager").AddComponent<HuaweiAdsManager>();
    ads.BANNER_AD_ID = config.bannerAdId;
    ads.INTERSTITIAL_AD_ID = config.interstitialAdId;
    ads.REWARD_AD_ID = config.rewardAdId;
  }
}

void BuildStartupScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  scene.CreateObject("Loading").AddComponent<Loading>();
}

}  // namespace game
