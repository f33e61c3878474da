#pragma once
// An ad on screen, as the kit puts it into the scene for a window to draw. Its
// object also carries a UiRect with the ad's size on the 1280 × 720 canvas (the
// whole canvas for a video or an interstitial, a 320 × 50 strip against the top
// right corner for a banner) and an Image that catches presses, so that nothing
// under an ad can be pressed while it shows, in any front end. It lies over the
// game's interface, since the kit's object survives scene loads and those draw
// last. A full-screen ad has children:
//   "Title"        what it is ("Advertisement", "Rewarded video")
//   "Countdown"    the seconds left of it, while it runs
//   "CloseButton"  the close control, once it has run
// A banner has its "Title".
#include <string>

#include "engine/core/behaviour.h"
#include "game/ads/ad_format.h"

namespace game {

class AdView : public engine::Behaviour {
 public:
  static constexpr float kBannerWidth = 320;
  static constexpr float kBannerHeight = 50;
  static constexpr const char* kCountdown = "Countdown";
  static constexpr const char* kCloseButton = "CloseButton";
  // What its close control calls, for scenarios that press it by operation.
  static constexpr const char* kCloseOperation = "CloseAd";

  AdView(AdFormat format, std::string adUnit) : format_(format), adUnit_(std::move(adUnit)) {}
  AdFormat Format() const { return format_; }
  const std::string& AdUnit() const { return adUnit_; }

 private:
  AdFormat format_;
  std::string adUnit_;
};

}  // namespace game
