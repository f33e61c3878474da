/*
 * Runs one banner at a time through request, load and display. ShowBanner builds a hidden view and
 * notes when its load ends; Update then reveals the view or destroys it, and HideBannerView
 * cancels at either stage. Loading is timed on the main thread, without the kit's notifier.
 */
#include "game/ads/banner_ad_manager.h"

#include "engine/core/runtime.h"

namespace game {

AdsKit* BannerAdManager::Kit() const { return Owner().GetComponent<AdsKit>(); }

void BannerAdManager::ShowBanner() {
  AdsKit* kit = Kit();
  if (!kit) return;
  kit->Report("show_banner", AdFormat::Banner, adUnit_);
  if (engine::GameObject* old = view_.Get()) engine::Runtime::Current().Destroy(*old);
  if (adUnit_.empty()) {
    engine::Runtime::Current().GetLog().Warning("AdsKit: no ad unit id set for banner ads, so none loads");
    view_.Reset();
    loading_ = false;
    return;
  }
  // Built hidden; it shows once loaded.
  view_ = &kit->MakeView(AdFormat::Banner, adUnit_, false);
  loading_ = true;
  // Fixed at the request, so a change of settings during the load affects only the next banner.
  fillsThisLoad_ = kit->Settings().fills;
  loadedAt_ = engine::Runtime::Current().GetClock().RealTime() + kit->Settings().loadSeconds;
}

void BannerAdManager::HideBannerView() {
  AdsKit* kit = Kit();
  if (!kit) return;
  kit->Report("hide_banner", AdFormat::Banner, adUnit_);
  if (engine::GameObject* view = view_.Get()) engine::Runtime::Current().Destroy(*view);
  view_.Reset();
  loading_ = false;
}

bool BannerAdManager::IsBannerVisible() const {
  engine::GameObject* view = view_.Get();
  return view && view->ActiveSelf();
}

void BannerAdManager::Update() {
  AdsKit* kit = Kit();
  if (!kit || !loading_) return;
  if (loadedAt_ > engine::Runtime::Current().GetClock().RealTime() + engine::Clock::kEpsilon) return;
  loading_ = false;
  engine::GameObject* view = view_.Get();
  // The weak reference is empty if something else destroyed the view meanwhile; the load then ends
  // without a report.
  if (!view) return;
  if (fillsThisLoad_) {
    view->SetActive(true);
    kit->Report("loaded", AdFormat::Banner, adUnit_);
  } else {
    engine::Runtime::Current().Destroy(*view);
    view_.Reset();
    kit->Report("no_fill", AdFormat::Banner, adUnit_);
  }
}

}  // namespace game
