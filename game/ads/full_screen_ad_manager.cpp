/*
 * Runs a full-screen ad through its states: Loading ends in Loaded or NoFill, Show turns Loaded
 * into Showing, the end of the ad makes it Closable, and Close begins the next load. One deadline,
 * until_, serves whichever timed state is current, so each change of state must set it anew.
 * Update moves the timed steps along on the main thread, while listeners are reached through
 * deliveries given to the notifier. The two subclasses supply the ad's length and those
 * deliveries.
 */
#include "game/ads/full_screen_ad_manager.h"
#include "engine/i18n/message.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/ads/ad_view.h"

namespace game {

AdsKit* FullScreenAdManager::Kit() const { return Owner().GetComponent<AdsKit>(); }

// Deadlines are set from the plain clock and compared with this slightly later time, so one missed
// by rounding still counts on its frame. The notifier allows the same tolerance, which keeps both
// in step.
double FullScreenAdManager::Now() const {
  return engine::Runtime::Current().GetClock().RealTime() + engine::Clock::kEpsilon;
}

// A showing ad runs on undisturbed, and the load that follows its closing uses the new id.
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
    // Show does not retry while the id is empty, so this warning is not repeated at each request.
    state_ = State::NoFill;
    return;
  }
  state_ = State::Loading;
  // Fixed when the load starts: changing the setting midway affects the next load.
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
    // A failed load is not retried by itself; this request starts another, so a later Show may
    // succeed.
    if (state_ == State::NoFill && !adUnit_.empty()) StartLoading();
    return;
  }
  const AdsKitSettings& settings = kit->Settings();
  state_ = State::Showing;
  // Length also sets completes_, so it must run before EndNotification reads it below.
  until_ = engine::Runtime::Current().GetClock().RealTime() + Length(settings, completes_);
  // The button holds a weak reference, so a press after the manager is gone does nothing.
  view_ = &kit->MakeView(format_, adUnit_, true, [self = engine::WeakRef<FullScreenAdManager>(this)] {
    if (FullScreenAdManager* m = self.Get()) m->Close();
  });
  if (AdNotifier::Delivery end = EndNotification(settings, completes_)) kit->Notifier().Schedule(until_, std::move(end));
}

void FullScreenAdManager::Close() {
  AdsKit* kit = Kit();
  // Both the button and Update come here; StartLoading leaves Closable, so a second call reports
  // nothing.
  if (!kit || state_ != State::Closable) return;
  if (engine::GameObject* view = view_.Get()) engine::Runtime::Current().Destroy(*view);
  view_.Reset();
  if (completes_ && format_ == AdFormat::Rewarded) kit->Report("rewarded", format_, adUnit_);
  kit->Report("closed", format_, adUnit_);
  if (AdNotifier::Delivery closed = CloseNotification())
    kit->Notifier().Schedule(engine::Runtime::Current().GetClock().RealTime(), std::move(closed));
  StartLoading();
}

// The checks follow the order of the states, so one frame can pass through several: with
// viewerClosesAfterSeconds at 0 the ad ends, closes and starts the next load in a single call.
void FullScreenAdManager::Update() {
  AdsKit* kit = Kit();
  if (!kit) return;
  if (state_ == State::Showing) {
    const double left = until_ - Now();
    if (engine::GameObject* view = view_.Get())
      if (engine::GameObject* countdown = view->Find(AdView::kCountdown))
        if (auto* text = countdown->GetComponent<engine::Text>()) {
          // Rounded up, so 2.3 seconds left reads 3 and the count does not show 0 early.
          const int seconds = int(std::ceil(std::max(left, 0.0)));
          const std::string s = std::to_string(seconds);
          if (left <= 0) text->SetText("You can close it now");
          // Whole seconds, written as the level's own "N Sec".
          else text->SetMessage(format_ == AdFormat::Rewarded ? engine::Tr("Reward in {1} Sec", s) : engine::Tr("Ad ends in {1} Sec", s));
        }
    if (left > 0) return;
    state_ = State::Closable;
    const double after = kit->Settings().viewerClosesAfterSeconds;
    // Counted from the ad's end rather than from this frame: an end at 15 and a delay of 0.5 give
    // 15.5. A negative delay gives infinity, leaving only the button to close the ad.
    until_ = after < 0 ? std::numeric_limits<double>::infinity() : until_ + after;
    if (engine::GameObject* view = view_.Get())
      if (engine::GameObject* close = view->Find(AdView::kCloseButton)) close->SetActive(true);
  }
  if (state_ == State::Closable && until_ <= Now()) Close();
  if (state_ == State::Loading && until_ <= Now()) {
    state_ = fillsThisLoad_ ? State::Loaded : State::NoFill;
    kit->Report(fillsThisLoad_ ? "loaded" : "no_fill", format_, adUnit_);
  }
}

double RewardAdManager::Length(const AdsKitSettings& settings, bool& completes) const {
  completes = !settings.viewerClosesEarly;
  return completes ? settings.videoSeconds : settings.earlyCloseSeconds;
}

// The delivery carries its own copy of the reward and does not touch the manager, since it runs on
// the notification thread. A video closed early yields none.
AdNotifier::Delivery RewardAdManager::EndNotification(const AdsKitSettings& settings, bool completes) const {
  if (!completes) return nullptr;
  return [listener = listener_, reward = settings.reward] { listener->Call(reward); };
}

double InterstitialAdManager::Length(const AdsKitSettings& settings, bool& completes) const {
  completes = true;
  return settings.interstitialSeconds;
}

AdNotifier::Delivery InterstitialAdManager::EndNotification(const AdsKitSettings&, bool) const { return nullptr; }

AdNotifier::Delivery InterstitialAdManager::CloseNotification() const {
  return [listener = listener_] { listener->Call(); };
}

}  // namespace game
