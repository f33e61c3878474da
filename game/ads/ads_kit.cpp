#include "game/ads/ads_kit.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_view.h"

namespace game {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "banner";
}

void AdsKit::Awake() {
  // The kit lives as long as the ad manager that obtained its managers.
  engine::Runtime::Current().DontDestroyOnLoad(Owner());
}

void AdsKit::LateUpdate() {
  notifier_.AdvanceTo(engine::Runtime::Current().GetClock().RealTime(), settings_.waitForDelivery);
}

void AdsKit::Report(std::string_view action, AdFormat format, const std::string& adUnit) const {
  engine::Runtime::Current().Events().Emit(
      "ad", {{"action", action}, {"format", ToString(format)}, {"ad_unit", adUnit}});
}

void AdsKit::Note(std::string_view text) const {
  engine::Runtime::Current().GetLog().Info("AdsKit: " + std::string(text));
}

engine::GameObject& AdsKit::MakeView(AdFormat format, const std::string& adUnit, bool active) {
  const char* name = format == AdFormat::Banner         ? "Banner"
                     : format == AdFormat::Interstitial ? "InterstitialAd"
                                                        : "RewardedAd";
  engine::GameObject& view = Owner().GetScene().CreateObject(name, &Owner(), active);
  view.AddComponent<AdView>(format, adUnit);
  if (format == AdFormat::Banner) {
    view.AddComponent<engine::UiRect>(AdView::kBannerWidth, AdView::kBannerHeight);
    view.GetTransform().SetLocalPosition({(engine::kCanvasSize.x - AdView::kBannerWidth) / 2,
                                          (engine::kCanvasSize.y - AdView::kBannerHeight) / 2, 0});
  } else {
    view.AddComponent<engine::UiRect>(engine::kCanvasSize.x, engine::kCanvasSize.y);
    // A full-screen ad takes every press while it shows, as on a phone.
    view.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.85f}).SetRaycastTarget(true);
  }
  return view;
}

}  // namespace game
