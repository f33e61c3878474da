#pragma once
// The game's single front to the ads kit: banner during play, interstitials and
// rewarded videos on request, and the free-cash reward of 100 when a video asked
// for free cash completes. Survives scene loads; a later copy destroys itself.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"

namespace game {

class HuaweiAdsManager : public engine::Behaviour {
 public:
  static HuaweiAdsManager* Instance;

  std::string BANNER_AD_ID;
  std::string INTERSTITIAL_AD_ID;
  std::string REWARD_AD_ID;
  bool IsbannerShown = false;

  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void ShowFreeCash();
  void ShowInterstitialAd();
  void InitRewardedAds();
  void InitInterstitialAds();
  void InitBannerAds();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
