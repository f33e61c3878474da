#pragma once
// The kit's managers of full-screen ads: rewarded videos and interstitials. Both
// start loading as soon as they get an ad unit id, show the ad they have loaded,
// and load the next by themselves once a shown ad closes. A show with nothing
// loaded logs, shows nothing and notifies nobody; a load that found no ad is
// tried again at the next show.
//
// Their listeners are called on the kit's notification thread (AdNotifier), not
// on the main thread: whoever listens hands the news over to the main thread.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"
#include "game/ads/ad_notifier.h"
#include "game/ads/ads_kit.h"

namespace game {

class FullScreenAdManager : public engine::Behaviour {
 public:
  void SetAdUnitId(std::string adUnit);
  const std::string& AdUnitId() const { return adUnit_; }
  void Show();
  bool IsLoaded() const { return state_ == State::Loaded; }
  // From the show until it is closed, its close control's time included.
  bool IsShowing() const { return state_ == State::Showing || state_ == State::Closable; }
  // What the close control does once the ad has run; before that, nothing.
  void Close();
  // The ad on screen while one shows.
  engine::GameObject* View() const { return view_.Get(); }

  void Update() override;

 protected:
  explicit FullScreenAdManager(AdFormat format) : format_(format) {}
  // How long the ad shown now stays up, and whether it ends completed.
  virtual double Length(const AdsKitSettings& settings, bool& completes) const = 0;
  // Called at show time, on the main thread: what the notification thread
  // delivers when the ad has run its length.
  virtual AdNotifier::Delivery EndNotification(const AdsKitSettings& settings, bool completes) const = 0;
  // What it delivers when the ad is closed.
  virtual AdNotifier::Delivery CloseNotification() const { return nullptr; }

 private:
  enum class State { Idle, Loading, Loaded, Showing, Closable, NoFill };
  AdsKit* Kit() const;
  void StartLoading();
  double Now() const;

  AdFormat format_;
  std::string adUnit_;
  State state_ = State::Idle;
  double until_ = 0;  // real time at which a load or a show ends, or the viewer closes
  bool fillsThisLoad_ = false;
  bool completes_ = false;
  engine::WeakRef<engine::GameObject> view_;
};

class RewardAdManager : public FullScreenAdManager {
 public:
  using RewardListener = KitListener<Reward>;
  RewardAdManager() : FullScreenAdManager(AdFormat::Rewarded) {}
  // Called once per completed video, on the notification thread; replaces any
  // earlier listener.
  void SetRewardListener(RewardListener::Fn fn) { listener_->Set(std::move(fn)); }

 protected:
  double Length(const AdsKitSettings& settings, bool& completes) const override;
  AdNotifier::Delivery EndNotification(const AdsKitSettings& settings, bool completes) const override;

 private:
  std::shared_ptr<RewardListener> listener_ = std::make_shared<RewardListener>();
};

class InterstitialAdManager : public FullScreenAdManager {
 public:
  using ClosedListener = KitListener<>;
  InterstitialAdManager() : FullScreenAdManager(AdFormat::Interstitial) {}
  // Called when a shown interstitial closes, on the notification thread.
  void SetAdClosedListener(ClosedListener::Fn fn) { listener_->Set(std::move(fn)); }

 protected:
  double Length(const AdsKitSettings& settings, bool& completes) const override;
  AdNotifier::Delivery EndNotification(const AdsKitSettings& settings, bool completes) const override;
  AdNotifier::Delivery CloseNotification() const override;

 private:
  std::shared_ptr<ClosedListener> listener_ = std::make_shared<ClosedListener>();
};

}  // namespace game
