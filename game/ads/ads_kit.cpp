#include "game/ads/ads_kit.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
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
  engine::Runtime::Current().GetScenes().DontDestroyOnLoad(Owner());
}

void AdsKit::LateUpdate() {
  notifier_.AdvanceTo(engine::Runtime::Current().GetClock().RealTime(), settings_.waitForDelivery);
}

void AdsKit::Report(std::string_view action, AdFormat format, const std::string& adUnit) const {
  engine::Runtime::Current().GetEvents().Emit(
      "ad", {{"action", action}, {"format", ToString(format)}, {"ad_unit", adUnit}});
}

void AdsKit::Note(std::string_view text) const {
  engine::Runtime::Current().GetLog().Info("AdsKit: " + std::string(text));
}

namespace {

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                          bool active = true) {
  engine::GameObject& obj = parent.GetScene().CreateObject(name, &parent, active);
  obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
  obj.AddComponent<engine::UiRect>(size.x, size.y);
  return obj;
}

void Label(engine::GameObject& obj, const std::string& text, float size, engine::Color color = engine::Color::White()) {
  obj.AddComponent<engine::Text>(text, size).SetColor(color);
}

}  // namespace

engine::GameObject& AdsKit::MakeView(AdFormat format, const std::string& adUnit, bool active,
                                     std::function<void()> onClose) {
  const char* name = format == AdFormat::Banner         ? "Banner"
                     : format == AdFormat::Interstitial ? "InterstitialAd"
                                                        : "RewardedAd";
  engine::GameObject& view = Owner().GetScene().CreateObject(name, &Owner(), active);
  view.AddComponent<AdView>(format, adUnit);
  if (format == AdFormat::Banner) {
    view.AddComponent<engine::UiRect>(AdView::kBannerWidth, AdView::kBannerHeight);
    view.AddComponent<engine::Image>(engine::Color{0.96f, 0.96f, 0.9f, 1});
    view.GetTransform().SetLocalPosition({(engine::kCanvasSize.x - AdView::kBannerWidth) / 2,
                                          (engine::kCanvasSize.y - AdView::kBannerHeight) / 2, 0});
    Label(Child(view, "Title", {0, 0}, {AdView::kBannerWidth - 16, AdView::kBannerHeight}), "Ad  " + adUnit, 20.0f,
          engine::Color{0.2f, 0.2f, 0.25f, 1});
    return view;
  }
  view.AddComponent<engine::UiRect>(engine::kCanvasSize.x, engine::kCanvasSize.y);
  view.AddComponent<engine::Image>(engine::Color{0.06f, 0.07f, 0.1f, 1});
  Label(Child(view, "Title", {0, 60}, {900, 90}), format == AdFormat::Rewarded ? "Rewarded video" : "Advertisement",
        56.0f);
  Label(Child(view, "Unit", {0, -10}, {900, 40}), adUnit, 24.0f, engine::Color{0.7f, 0.7f, 0.75f, 1});
  Label(Child(view, AdView::kCountdown, {0, -120}, {900, 50}), "", 32.0f);
  // Away from the corner where the game keeps its pause button.
  engine::GameObject& close = Child(view, AdView::kCloseButton, {-580, 300}, {80, 80}, false);
  close.AddComponent<engine::Image>(engine::Color{0.9f, 0.9f, 0.9f, 1});
  close.AddComponent<engine::Button>().SetAction(std::move(onClose));
  Label(Child(close, "Text", {0, 0}, {80, 80}), "X", 40.0f, engine::Color{0.1f, 0.1f, 0.1f, 1});
  return view;
}

}  // namespace game
