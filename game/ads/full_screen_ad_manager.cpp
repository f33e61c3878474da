#include "game/ads/full_screen_ad_manager.h"

#include "engine/core/runtime.h"

namespace game {

AdsKit* FullScreenAdManager::Kit() const { return Owner().GetComponent<AdsKit>(); }

double FullScreenAdManager::Now() const {
  return engine::Runtime::Current().GetClock().RealTime() + engine::Clock::kEpsilon;
}

void FullScreenAdManager::SetAdUnitId(std::string adUnit) {
  adUnit_ = std::move(adUnit);
  if (state_ != State::Showing) StartLoading();
}

void FullScreenAdManager::StartLoading() {
  AdsKit* kit = Kit();
  if (!kit) return;
  if (adUnit_.empty()) {
    // A network cannot serve a unit nobody named; the game supplies the ids.
    engine::Runtime::Current().GetLog().Warning(std::string("AdsKit: no ad unit id set for ") +
                                                ToString(format_) + " ads, so none loads");
    state_ = State::NoFill;
    return;
  }
  state_ = State::Loading;
  fillsThisLoad_ = kit->Settings().fills;
  until_ = engine::Runtime::Current().GetClock().RealTime() + kit->Settings().loadSeconds;
}

void FullScreenAdManager::Show() {
  AdsKit* kit = Kit();
  if (!kit) return;
  kit->Report(std::string("show_") + ToString(format_), format_, adUnit_);
  if (state_ != State::Loaded) {
    kit->Note(std::string("no ") + ToString(format_) + " ad is loaded for unit '" + adUnit_ +
              "', nothing is shown");
    if (state_ == State::NoFill && !adUnit_.empty()) StartLoading();
    return;
  }
  const AdsKitSettings& settings = kit->Settings();
  state_ = State::Showing;
  until_ = engine::Runtime::Current().GetClock().RealTime() + Length(settings, completes_);
  view_ = &kit->MakeView(format_, adUnit_, true);
  if (AdNotifier::Delivery end = EndNotification(settings, completes_)) kit->Notifier().Schedule(until_, std::move(end));
}

void FullScreenAdManager::Update() {
  AdsKit* kit = Kit();
  if (!kit || until_ > Now()) return;
  if (state_ == State::Showing) {
    if (engine::GameObject* view = view_.Get()) engine::Runtime::Current().Destroy(*view);
    view_.Reset();
    if (completes_ && format_ == AdFormat::Rewarded) kit->Report("rewarded", format_, adUnit_);
    kit->Report("closed", format_, adUnit_);
    StartLoading();
  }
  if (state_ == State::Loading && until_ <= Now()) {
    state_ = fillsThisLoad_ ? State::Loaded : State::NoFill;
    kit->Report(fillsThisLoad_ ? "loaded" : "no_fill", format_, adUnit_);
  }
}

double RewardAdManager::Length(const AdsKitSettings& settings, bool& completes) const {
  completes = !settings.viewerClosesEarly;
  return completes ? settings.videoSeconds : settings.earlyCloseSeconds;
}

AdNotifier::Delivery RewardAdManager::EndNotification(const AdsKitSettings& settings, bool completes) const {
  if (!completes) return nullptr;
  return [listener = listener_, reward = settings.reward] { listener->Call(reward); };
}

double InterstitialAdManager::Length(const AdsKitSettings& settings, bool& completes) const {
  completes = true;
  return settings.interstitialSeconds;
}

AdNotifier::Delivery InterstitialAdManager::EndNotification(const AdsKitSettings&, bool) const {
  return [listener = listener_] { listener->Call(); };
}

}  // namespace game
