/*
 * Passes the game's requests for banners, interstitials and rewarded videos on to the kit's
 * managers, which Start looks up and gives their ad unit ids. The managers are held through weak
 * references, so each request checks its manager before use and shows nothing without one. News
 * from the kit goes through the main thread's queue, and OnRewarded then pays free cash only while
 * the mark set by ShowFreeCash is pending.
 */
#include "game/ads/huawei_ads_manager.h"

#include "game/ads/game_utils.h"
#include "game/core/game_manager.h"
#include "game/core/services.h"

namespace game {

namespace {

// Both banner calls ask this first, so on other platforms they neither log nor touch
// IsbannerShown.
bool ShowsBanners() {
  engine::PlatformKind kind = engine::GetPlatform().Kind();
  return kind == engine::PlatformKind::Android || kind == engine::PlatformKind::IPhone;
}

}  // namespace

void HuaweiAdsManager::Awake() { Instance.Claim(*this); }

void HuaweiAdsManager::Start() {
  InitRewardedAds();
  InitInterstitialAds();
  InitBannerAds();
}

void HuaweiAdsManager::InitRewardedAds() {
  rewardAdManager = AdsKit::GetManager<RewardAdManager>(AdsKit::kObjectName);
  if (!rewardAdManager) {
    GameLog().Error(std::string("[HMS] AdsManager found no rewarded ad manager on \"") + AdsKit::kObjectName + "\"");
    return;
  }
  // Setting the id already starts the first load; the listener can follow, as it is called only
  // once a shown video completes.
  rewardAdManager->SetAdUnitId(REWARD_AD_ID);
  // Runs on the kit's thread: nothing but the hand-over may happen here.
  rewardAdManager->SetRewardListener(
      [queue = &Rt().GetMainThread(), self = engine::WeakRef<HuaweiAdsManager>(this)](const Reward& reward) {
        // The reward is copied into the job, which runs after this call has returned. The weak
        // reference is resolved only inside the job, so news for a manager destroyed in the
        // meantime is dropped.
        queue->Post([self, reward] {
          if (HuaweiAdsManager* manager = self.Get()) manager->OnRewarded(reward);
        });
      });
}

void HuaweiAdsManager::InitInterstitialAds() {
  interstitialAdManager = AdsKit::GetManager<InterstitialAdManager>(AdsKit::kObjectName);
  if (!interstitialAdManager) {
    GameLog().Error(std::string("[HMS] AdsManager found no interstitial ad manager on \"") + AdsKit::kObjectName +
                    "\"");
    return;
  }
  interstitialAdManager->SetAdUnitId(INTERSTITIAL_AD_ID);
  interstitialAdManager->SetAdClosedListener(
      [queue = &Rt().GetMainThread(), self = engine::WeakRef<HuaweiAdsManager>(this)] {
        queue->Post([self] {
          if (HuaweiAdsManager* manager = self.Get()) manager->OnInterstitialAdClosed();
        });
      });
}

void HuaweiAdsManager::InitBannerAds() {
  bannerAdsManager = AdsKit::GetManager<BannerAdManager>(AdsKit::kObjectName);
  if (!bannerAdsManager) {
    GameLog().Error(std::string("[HMS] AdsManager found no banner ad manager on \"") + AdsKit::kObjectName + "\"");
    return;
  }
  bannerAdsManager->SetAdUnitId(BANNER_AD_ID);
}

void HuaweiAdsManager::ShowBanner() {
  if (!ShowsBanners()) return;
  GameLog().Info("[HMS] AdsManager ShowBAnnerAd");
  if (BannerAdManager* banner = bannerAdsManager.Get()) banner->ShowBanner();
  // Records that a banner was asked for, not that one is visible: it is set even when no banner
  // manager was found.
  IsbannerShown = true;
}

void HuaweiAdsManager::HideBanner() {
  if (!ShowsBanners()) return;
  if (!IsbannerShown) {
    GameLog().Info("[HMS] Banner is not shown but you are calling HideBAnnerAd function");
    return;
  }
  GameLog().Info("[HMS] AdsManager HideBAnnerAd");
  if (BannerAdManager* banner = bannerAdsManager.Get()) banner->HideBannerView();
  IsbannerShown = false;
}

void HuaweiAdsManager::ShowRewardedAd() {
  GameLog().Info("[HMS] AdsManager ShowRewardedAd");
  if (RewardAdManager* rewarded = rewardAdManager.Get()) rewarded->Show();
}

void HuaweiAdsManager::ShowFreeCash() {
  // A flag, not a count: two requests before one completed video still pay 100 once.
  freeCashPending_ = true;
  GameLog().Info("[HMS] AdsManager ShowRewardedAd From Free Cash");
  if (RewardAdManager* rewarded = rewardAdManager.Get()) rewarded->Show();
}

void HuaweiAdsManager::ShowInterstitialAd() {
  GameLog().Info("[HMS] AdsManager ShowInterstitialAd");
  if (InterstitialAdManager* interstitial = interstitialAdManager.Get()) interstitial->Show();
}

// Reads and clears in one step, so of two callers after the same mark the first gets true and the
// second false.
bool HuaweiAdsManager::TakeFreeCashMark() {
  bool was = freeCashPending_;
  freeCashPending_ = false;
  return was;
}

void HuaweiAdsManager::OnRewarded(const Reward& /*reward*/) {
  GameLog().Info("[HMS] AdsManager rewarded!");
  // A video shown by ShowRewardedAd with no mark pending ends here, with only the log line.
  if (!freeCashPending_) return;
  // Looked up before the mark is taken, so that a missing GameManager does not use the mark up.
  GameManager* game = GameManager::Instance;
  if (!game) {
    GameLog().Error("[HMS] AdsManager rewarded, but no GameManager holds the cash; the free cash stays pending");
    return;
  }
  TakeFreeCashMark();
  game->UpdateCurrencyStatus(GameUtils::FREE_CASH_REWARD);
}

void HuaweiAdsManager::Describe(engine::Json& state) const {
  // A manager that is gone reads as false in the dump.
  const RewardAdManager* rewarded = rewardAdManager.Get();
  const InterstitialAdManager* interstitial = interstitialAdManager.Get();
  const BannerAdManager* banner = bannerAdsManager.Get();
  state["ads"] = {{"IsbannerShown", IsbannerShown},
                  {"freeCashPending", freeCashPending_},
                  {"rewardedLoaded", rewarded && rewarded->IsLoaded()},
                  {"interstitialLoaded", interstitial && interstitial->IsLoaded()},
                  {"bannerVisible", banner && banner->IsBannerVisible()}};
}

void HuaweiAdsManager::OnInterstitialAdClosed() { GameLog().Info("[HMS] AdsDemoManager interstitial ad closed"); }

}  // namespace game
