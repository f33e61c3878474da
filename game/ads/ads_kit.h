#pragma once
// Our stand-in for the device's mobile-services ads kit: the scene object
// "AdsManager" carries the kit (this behaviour, with its notification thread)
// and its three managers, RewardAdManager, InterstitialAdManager and
// BannerAdManager, which the game obtains by the object's name.
//
// The ad network is simulated by the settings below: every load fills after
// loadSeconds of real time, or never (fills = false); a shown video lasts
// videoSeconds and completes, or is closed by the viewer after earlyCloseSeconds
// without a reward (viewerClosesEarly); an interstitial lasts
// interstitialSeconds; then its close control shows (see ad_view.h), and the
// ad is closed when that is pressed. A shown ad is a child object of
// "AdsManager" with an AdView (see ad_view.h) for a window to draw.
//
// Every request and every outcome is reported as an "ad" event:
//   {"action": "show_banner" | "hide_banner" | "show_rewarded" | "show_interstitial"
//              | "loaded" | "no_fill" | "rewarded" | "closed",
//    "format": "banner" | "interstitial" | "rewarded", "ad_unit": id}
// The requests are reported whether or not anything is shown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "game/ads/ad_format.h"
#include "game/ads/ad_notifier.h"

namespace game {

// What the network grants for a completed video; the game ignores it.
struct Reward {
  std::string type = "coins";
  int amount = 1;
};

struct AdsKitSettings {
  static constexpr double kNever = -1;

  bool fills = true;
  bool viewerClosesEarly = false;
  double loadSeconds = 1.0;
  double videoSeconds = 5.0;
  double earlyCloseSeconds = 2.0;
  double interstitialSeconds = 3.0;
  // Once a full-screen ad has run its length, its close control shows; the
  // simulated viewer presses it this many seconds later, or never (kNever: a
  // player does).
  double viewerClosesAfterSeconds = 0;
  Reward reward;
  // See AdNotifier::AdvanceTo: a run that must repeat exactly waits each frame
  // for the notification thread to hand over what is due.
  bool waitForDelivery = true;
};

// One of our own apps to advertise in a simulated ad's place: its title and,
// when it could be read, its icon.
struct HouseAd {
  std::string title;
  std::shared_ptr<const engine::Sprite> icon;
};

class AdsKit : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "AdsManager";

  explicit AdsKit(AdsKitSettings settings = {}) : settings_(std::move(settings)) {}

  // Read at each load and show, so a test may change the network mid-run.
  AdsKitSettings& Settings() { return settings_; }

  // The kit's manager of type T on the scene object named `objectName`, or null.
  template <class T>
  static T* GetManager(std::string_view objectName);

  // For the managers on this object.
  AdNotifier& Notifier() { return notifier_; }
  void Report(std::string_view action, AdFormat format, const std::string& adUnit) const;
  void Note(std::string_view text) const;
  // A new ad object under the kit's object: full screen, or the banner strip.
  // `onClose` is what its close control does (full screen only).
  // Drawn as a card in the game's own style: a house ad for one of our other
  // apps when HouseAds gives one, a plain card otherwise.
  engine::GameObject& MakeView(AdFormat format, const std::string& adUnit, bool active,
                               std::function<void()> onClose = {});
  // Asked at every view made; empty or giving nothing means plain cards.
  void SetHouseAds(std::function<std::optional<HouseAd>()> source) { houseAds_ = std::move(source); }

  void Awake() override;
  // After every Update, so an ad shown or ended this frame is timed from it.
  void LateUpdate() override;

 private:
  AdsKitSettings settings_;
  AdNotifier notifier_;
  std::function<std::optional<HouseAd>()> houseAds_;
};

template <class T>
T* AdsKit::GetManager(std::string_view objectName) {
  engine::GameObject* obj = engine::Runtime::Current().Find(objectName);
  return obj && !obj->IsDestroyed() ? obj->GetComponent<T>() : nullptr;
}

}  // namespace game
