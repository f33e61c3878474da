#pragma once
// The kit's banner manager. It keeps the ad unit id for the next banner; each
// ShowBanner builds a new 320 × 50 banner at the top right of the screen, which
// appears once it has loaded (or never, when the network has no ad). A banner
// that another one replaces is taken away, so at most one strip is ever up.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"
#include "game/ads/ads_kit.h"

namespace game {

class BannerAdManager : public engine::Behaviour {
 public:
  void SetAdUnitId(std::string adUnit) { adUnit_ = std::move(adUnit); }
  const std::string& AdUnitId() const { return adUnit_; }

  void ShowBanner();
  // Takes away the current banner view, loaded or not.
  void HideBannerView();
  // The banner built last, until it is hidden or found no ad.
  engine::GameObject* CurrentView() const { return view_.Get(); }
  bool IsBannerVisible() const;

  void Update() override;

 private:
  AdsKit* Kit() const;

  std::string adUnit_;
  engine::WeakRef<engine::GameObject> view_;
  bool loading_ = false;
  bool fillsThisLoad_ = false;
  double loadedAt_ = 0;
};

}  // namespace game
