/*
 * Builds simulated ads as scene objects made of the game's own interface pieces, and once a frame
 * hands the real clock to the notification thread. A view leaves here unfinished: a full-screen
 * one has an empty countdown and a hidden close control, which its manager later finds by the
 * names in AdView, fills in and switches on. The helpers place each piece relative to its parent's
 * centre, so moving a card or frame moves what lies on it. Timing and the closing of a view are
 * left to the managers.
 */
#include "game/ads/ads_kit.h"

#include "engine/i18n/message.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_view.h"
#include "game/core/touch_layout.h"

namespace game {

void AdsKit::Awake() {
  // The kit lives as long as the ad manager that obtained its managers.
  engine::Runtime::Current().GetScenes().DontDestroyOnLoad(Owner());
}

// With waitForDelivery set, this blocks the main thread until the due deliveries have returned, so
// a listener that itself waited for the main thread would hang the game here.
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

// An object created inactive stays hidden until someone calls SetActive; the close control relies
// on this.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                          bool active = true) {
  engine::GameObject& obj = parent.GetScene().CreateObject(name, &parent, active);
  obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
  obj.AddComponent<engine::UiRect>(size.x, size.y);
  return obj;
}

// The game's look for the ads it fakes: deep sea blue, a card, gold words.
constexpr engine::Color kAdShade{0.02f, 0.07f, 0.14f, 0.97f};
constexpr engine::Color kAdCard{0.06f, 0.22f, 0.4f, 1};
constexpr engine::Color kAdGold{1.0f, 0.82f, 0.2f, 1};
constexpr engine::Color kAdText{0.88f, 0.93f, 1.0f, 1};
constexpr engine::Color kAdPill{0.0f, 0.05f, 0.12f, 0.85f};
constexpr engine::Color kAdClose{0.93f, 0.95f, 0.98f, 1};
constexpr engine::Color kAdCloseText{0.06f, 0.12f, 0.22f, 1};
constexpr engine::Color kBannerFace{0.05f, 0.17f, 0.32f, 1};

// Decoration gives up its raycast target, so a press on it is left to the full-size image of the
// view behind.
engine::GameObject& Picture(engine::GameObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
                            const char* picture, engine::Color tint = engine::Color::White()) {
  engine::GameObject& obj = Child(parent, name, at, size);
  auto& image = obj.AddComponent<engine::Image>(tint);
  image.SetPictureName(picture);
  image.SetRaycastTarget(false);
  return obj;
}

// Callers check that house.icon is set before coming here, and draw something else or leave the
// frame empty when it is not.
engine::GameObject& Icon(engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size, const HouseAd& house) {
  engine::GameObject& obj = Child(parent, "Icon", at, size);
  auto& image = obj.AddComponent<engine::Image>();
  image.SetSprite(house.icon);
  image.SetRaycastTarget(false);
  return obj;
}

// Returns the label so that the caller can still replace its words or mark them verbatim.
engine::Text& Line(engine::GameObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size, const std::string& text,
          float fontSize, engine::Color color, engine::TextAlign align = engine::TextAlign::Center) {
  auto& label = Child(parent, name, at, size).AddComponent<engine::Text>(text, fontSize);
  label.SetColor(color);
  label.SetAlignment(align);
  return label;
}

}  // namespace

// The banner branch returns early and drops onClose, since a strip has no close control.
// Full-screen ads differ only in their words, and in the card's content when there is a house ad.
engine::GameObject& AdsKit::MakeView(AdFormat format, const std::string& adUnit, bool active,
                                     std::function<void()> onClose) {
  const char* name = format == AdFormat::Banner         ? "Banner"
                     : format == AdFormat::Interstitial ? "InterstitialAd"
                                                        : "RewardedAd";
  // Asked once per view, so the title and icon used below belong to the same app. Without a source
  // the result is empty and the plain card is drawn.
  const std::optional<HouseAd> house = houseAds_ ? houseAds_() : std::nullopt;
  engine::GameObject& view = Owner().GetScene().CreateObject(name, &Owner(), active);
  view.AddComponent<AdView>(format, adUnit);
  if (format == AdFormat::Banner) {
    view.AddComponent<engine::UiRect>(AdView::kBannerWidth, AdView::kBannerHeight);
    view.AddComponent<engine::Image>(kBannerFace);
    // The canvas origin is its centre, so half the leftover space puts the strip in the corner:
    // (1280 - 320) / 2 = 480 and (720 - 50) / 2 = 335.
    view.GetTransform().SetLocalPosition({(engine::kCanvasSize.x - AdView::kBannerWidth) / 2,
                                          (engine::kCanvasSize.y - AdView::kBannerHeight) / 2, 0});
    // The icon's centre is at -160 + 26 = -134, so it spans -154 to -114. The title, 256 wide
    // around 22, spans -106 to 150, which leaves 8 units between them and 10 at the right edge.
    const engine::Vec2 iconAt{-AdView::kBannerWidth / 2 + 26, 0}, iconSize{40, 40};
    if (house && house->icon) Icon(view, iconAt, iconSize, *house);
    else Picture(view, "Icon", iconAt, iconSize, "lifebuoy");
    engine::Text& title = Line(view, "Title", {22, 0}, {AdView::kBannerWidth - 64, AdView::kBannerHeight},
                               "Every life counts!", 18, kAdText, engine::TextAlign::Left);
    // The app's own name stays as its makers wrote it.
    if (house) title.SetMessage(engine::Tr("{1}  ·  free now", house->title));
    return view;
  }
  view.AddComponent<engine::UiRect>(engine::kCanvasSize.x, engine::kCanvasSize.y);
  view.AddComponent<engine::Image>(kAdShade);
  engine::GameObject& card = Picture(view, "Card", {0, 10}, {820, 497}, "card", kAdCard);
  const bool rewarded = format == AdFormat::Rewarded;
  Line(view, "Title", {0, 215}, {760, 50},
       house ? "From the makers of Rescue Boat" : rewarded ? "Rewarded video" : "Advertisement", 30, kAdGold);
  // A house ad without a readable icon keeps its frame, just empty, and still shows the title.
  if (house) {
    engine::GameObject& frame = Picture(card, "IconFrame", {-220, -10}, {250, 250}, "dialog_1", kAdText);
    if (house->icon) Icon(frame, {0, 0}, {220, 220}, *house);
    // The app's own name stays as its makers wrote it.
    Line(card, "AppTitle", {140, 50}, {420, 110}, house->title, 44, engine::Color::White()).SetVerbatim(true);
    Line(card, "Pitch", {140, -45}, {420, 80}, "Free to play. Find it in More Games.", 26, kAdText);
  } else {
    engine::GameObject& art = Picture(card, "Art", {-220, -10}, {250, 250}, "emblem_frame");
    Picture(art, "Boat", {-20, 10}, {72, 150}, "boat1");
    Picture(art, "Buoy", {60, -55}, {70, 70}, "lifebuoy");
    Line(card, "Headline", {140, 50}, {420, 110}, rewarded ? "Thanks for watching!" : "Back in a moment", 40,
         engine::Color::White());
    Line(card, "Pitch", {140, -45}, {420, 80}, "Ads like this keep Rescue Boat free to play.", 26, kAdText);
  }
  // The seconds left sit in a pill under the card; once the ad has run, the
  // close control shows at the top left, away from the game's pause button.
  Picture(view, "CountdownPill", {0, -195}, {360, 80}, "button_4", kAdPill);
  // Starts blank; the manager's Update writes the seconds into it, looking it up by this name.
  Line(view, AdView::kCountdown, {0, -195}, {320, 60}, "", 26, engine::Color::White());
  // On a phone, a finger's height (game/core/touch_layout.h).
  const bool phone = TouchLayout();
  const engine::Vec2 closeSize{200, phone ? kTouchSide : 66};
  // Hidden until the ad has run its length. With a width of 200 around -520 its left edge is at
  // -620, 20 units inside the canvas.
  engine::GameObject& close = Child(view, AdView::kCloseButton, {-520, phone ? 290.0f : 300.0f}, closeSize, false);
  close.AddComponent<engine::Image>(kAdClose).SetPictureName("button_3");
  auto& button = close.AddComponent<engine::Button>();
  button.SetAction(std::move(onClose));
  button.SetOperation(AdView::kCloseOperation);
  Line(close, "Text", {0, 0}, closeSize, "Close", 28, kAdCloseText);
  return view;
}

}  // namespace game
