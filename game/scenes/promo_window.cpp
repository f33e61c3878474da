#include "game/scenes/promo_window.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_manager.h"
#include "game/core/touch_layout.h"
#include "game/promo/self_cross_promotion_handler.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {

constexpr engine::Color kDim{0, 0, 0, 0.6f};
constexpr engine::Color kPanel{0.12f, 0.28f, 0.45f, 1};
constexpr engine::Color kButton{0.98f, 0.72f, 0.18f, 1};
constexpr engine::Color kPromoTitle = engine::Color::White();
constexpr engine::Color kPromoNote{0.8f, 0.88f, 0.96f, 1};

// Until a refresh has a game to show, the window says so where the icon would
// be, rather than standing empty: no promotion address, nothing cached, or a
// failed download all look the same to a player. With nothing to promote it
// offers only Back, in the middle; an app without an icon (our own game, an
// icon that never came) still offers Play, which opens its page.
class EmptyNote : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> Icon;
  engine::WeakRef<engine::GameObject> Note;
  engine::WeakRef<SelfCrossPromotionHandler> Handler;
  engine::WeakRef<engine::GameObject> Play;
  engine::WeakRef<engine::GameObject> Close;

  void LateUpdate() override {
    const SelfCrossPromotionHandler* handler = Handler.Get();
    const bool nothing = !handler || handler->randomNumberofApps < 0;
    engine::GameObject* icon = Icon.Get();
    if (engine::GameObject* note = Note.Get()) note->SetActive(!icon || !icon->ActiveSelf());
    if (engine::GameObject* play = Play.Get()) play->SetActive(!nothing);
    if (engine::GameObject* close = Close.Get()) {
      close->GetTransform().SetLocalPosition({nothing ? 0.0f : kCloseX, kButtonsY, 0});
      if (auto* caption = close->GetComponent<engine::Text>()) caption->SetText(nothing ? "Back" : "OK");
    }
  }

  static constexpr float kCloseX = 130;
  static constexpr float kButtonsY = -200;
};

void Click() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonClickSound();
}

// `operation` names what the press does for scenarios: the handler's own name
// where the game has one, else the button's.
engine::Button& MakeButton(engine::Scene& scene, const char* name, engine::GameObject* parent,
                           engine::Vec3 position, engine::Vec2 size, const char* label, const char* operation) {
  auto& obj = scene.CreateObject(name, parent);
  obj.GetTransform().SetLocalPosition(position);
  obj.AddComponent<engine::UiRect>(size.x, size.y);
  obj.AddComponent<engine::Image>(kButton).SetPictureName(UiBuilder::ButtonFace(size));
  obj.AddComponent<engine::Text>(label, 32);
  auto& button = obj.AddComponent<engine::Button>();
  button.SetOperation(operation);
  return button;
}

}  // namespace

void BuildPromoWindow(engine::Scene& scene, const GameConfig& config, engine::GameObject* canvas,
                      PromoButtonPlace button) {
  auto& window = scene.CreateObject("PromoWindow", canvas, false);
  // Covers the whole canvas so the menu under it takes no presses while it is open.
  window.AddComponent<engine::UiRect>(engine::kCanvasSize.x, engine::kCanvasSize.y);
  window.AddComponent<engine::Image>(kDim);

  auto& panel = scene.CreateObject("Panel", &window);
  panel.AddComponent<engine::UiRect>(560, 560);
  panel.AddComponent<engine::Image>(kPanel).SetPictureName("dialog_1");

  auto& title = scene.CreateObject("Title", &window);
  title.GetTransform().SetLocalPosition({0, 230, 0});
  title.AddComponent<engine::UiRect>(520, 70);
  title.AddComponent<engine::Text>("More Games", 44).SetColor(kPromoTitle);

  auto& note = scene.CreateObject("EmptyText", &window);
  note.GetTransform().SetLocalPosition({0, 60, 0});
  note.AddComponent<engine::UiRect>(460, 120);
  note.AddComponent<engine::Text>("No games to show right now.\nCome back later!", 30).SetColor(kPromoNote);

  // Hidden until a refresh has an icon to show.
  auto& icon = scene.CreateObject("PromoImage", &window, false);
  icon.GetTransform().SetLocalPosition({0, 60, 0});
  icon.AddComponent<engine::UiRect>(256, 256);
  auto& image = icon.AddComponent<engine::Image>();

  const engine::Vec2 answer{220, TouchLayout() ? kTouchSide : 80};
  auto& play = MakeButton(scene, "PlayBtn", &window, {-EmptyNote::kCloseX, EmptyNote::kButtonsY, 0}, answer, "Play",
                          "getBtnAction");
  auto& ok = MakeButton(scene, "OkBtn", &window, {EmptyNote::kCloseX, EmptyNote::kButtonsY, 0}, answer, "OK", "OkBtn");
  // Play leaves the game for a store page: OK, which only closes, comes first.
  ok.SetFirstFocus(true);
  ok.SetAction([w = engine::WeakRef<engine::GameObject>(&window)] {
    Click();
    if (auto* o = w.Get()) o->SetActive(false);
  });

  auto& more = MakeButton(scene, "MoreGamesButton", button.parent ? button.parent : canvas,
                          {button.at.x, button.at.y, 0}, button.size, "More Games", "OnMoreFunButtonClicked");
  more.SetAction([w = engine::WeakRef<engine::GameObject>(&window)] {
    Click();
    if (auto* o = w.Get()) o->SetActive(true);
  });

  auto& handler = scene.CreateObject("SelfCrossPromotion", canvas).AddComponent<SelfCrossPromotionHandler>();
  handler.logOn = config.promoLogOn;
  handler.configFileUrl = config.promoUrl;
  handler.storeHost = config.storeHost;
  handler.PromoImage = &image;
  handler.PlayBtn = &play;
  handler.OkBtn = &ok;
  handler.PromoWindow = &window;

  auto& empty = window.AddComponent<EmptyNote>();
  empty.Icon = &icon;
  empty.Note = &note;
  empty.Handler = &handler;
  empty.Play = &play.Owner();
  empty.Close = &ok.Owner();
}

}  // namespace game
