// Placeholder until the ads service lands; keeps callers linking.
#include "game/ads/huawei_ads_manager.h"

#include "game/core/services.h"

namespace game {

HuaweiAdsManager* HuaweiAdsManager::Instance = nullptr;

void HuaweiAdsManager::Awake() {
  if (Instance && Instance != this) {
    Rt().Destroy(Owner());
    return;
  }
  Instance = this;
  Rt().DontDestroyOnLoad(Owner());
}
void HuaweiAdsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
void HuaweiAdsManager::Start() {}
void HuaweiAdsManager::ShowBanner() {}
void HuaweiAdsManager::HideBanner() {}
void HuaweiAdsManager::ShowRewardedAd() {}
void HuaweiAdsManager::ShowFreeCash() {}
void HuaweiAdsManager::ShowInterstitialAd() {}
void HuaweiAdsManager::InitRewardedAds() {}
void HuaweiAdsManager::InitInterstitialAds() {}
void HuaweiAdsManager::InitBannerAds() {}

}  // namespace game
