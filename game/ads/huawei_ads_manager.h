#pragma once
// The game's single front to the ads kit: banner during play, interstitials and
// rewarded videos on request, and the free-cash reward of 100 when a video asked
// for free cash completes. Survives scene loads; a later copy destroys itself.
//
// The kit's managers are obtained at start from the scene object "AdsManager"
// (see ads_kit.h). Its reward and interstitial-closed notifications arrive on
// the kit's own thread; the manager only posts them to the main thread, where
// OnRewarded and OnInterstitialAdClosed then run at the start of the next frame,
// so the balance and the preferences store are only ever touched there.
//
// The pending free-cash mark lives in memory on this object and nowhere else:
// it is never written under "FreeCash" (which holds only the balance) nor under
// any other key. A mark left by a video that never completed therefore does not
// survive a restart, which is right, since the kit cannot deliver the reward of a
// video shown in an earlier run.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/weak_ref.h"
#include "game/ads/banner_ad_manager.h"
#include "game/ads/full_screen_ad_manager.h"
#include "game/core/instance.h"

namespace game {

class HuaweiAdsManager : public engine::Behaviour, public engine::Inspectable {
 public:
  static inline ServiceInstance<HuaweiAdsManager> Instance;

  std::string BANNER_AD_ID;
  std::string INTERSTITIAL_AD_ID;
  std::string REWARD_AD_ID;
  engine::WeakRef<RewardAdManager> rewardAdManager;
  engine::WeakRef<InterstitialAdManager> interstitialAdManager;
  engine::WeakRef<BannerAdManager> bannerAdsManager;
  bool IsbannerShown = false;

  // Banners only on Android and iPhone; elsewhere both return at once, silently.
  void ShowBanner();
  void HideBanner();
  void ShowRewardedAd();
  void ShowFreeCash();
  void ShowInterstitialAd();
  void InitRewardedAds();
  void InitInterstitialAds();
  void InitBannerAds();

  // Main thread. The network's reward record is ignored; a pending mark is
  // cleared before the 100 is paid, so one mark never pays twice.
  void OnRewarded(const Reward& reward);
  void OnInterstitialAdClosed();

  bool IsFreeCashPending() const { return freeCashPending_; }
  // Clears the mark; returns whether it was set.
  bool TakeFreeCashMark();

  // The banner flag, the mark and what the kit has loaded, for state dumps.
  void Describe(engine::Json& state) const override;

  void Awake() override;
  void Start() override;

 private:
  bool freeCashPending_ = false;
};

}  // namespace game
