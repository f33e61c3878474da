#include "game/scenes/promo_window.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_manager.h"
#include "game/promo/self_cross_promotion_handler.h"

namespace game {

namespace {

constexpr engine::Color kDim{0, 0, 0, 0.6f};
constexpr engine::Color kPanel{0.12f, 0.28f, 0.45f, 1};
constexpr engine::Color kButton{0.98f, 0.72f, 0.18f, 1};

void Click() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

// `operation` names what the press does for scenarios: the handler's own name
// where the game has one, else the button's.
engine::Button& MakeButton(engine::Scene& scene, const char* name, engine::GameObject* parent,
                           engine::Vec3 position, engine::Vec2 size, const char* label, const char* operation) {
  auto& obj = scene.CreateObject(name, parent);
  obj.GetTransform().SetLocalPosition(position);
  obj.AddComponent<engine::UiRect>(size.x, size.y);
  obj.AddComponent<engine::Image>(kButton);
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
  panel.AddComponent<engine::Image>(kPanel);

  // Hidden until a refresh has an icon to show.
  auto& icon = scene.CreateObject("PromoImage", &window, false);
  icon.GetTransform().SetLocalPosition({0, 60, 0});
  icon.AddComponent<engine::UiRect>(256, 256);
  auto& image = icon.AddComponent<engine::Image>();

  auto& play = MakeButton(scene, "PlayBtn", &window, {-130, -200, 0}, {220, 80}, "Play", "getBtnAction");
  auto& ok = MakeButton(scene, "OkBtn", &window, {130, -200, 0}, {220, 80}, "OK", "OkBtn");
  ok.SetAction([w = engine::WeakRef<engine::GameObject>(&window)] {
    Click();
    if (auto* o = w.Get()) o->SetActive(false);
  });

  auto& more = MakeButton(scene, "MoreGamesButton", button.parent ? button.parent : canvas,
                          {button.at.x, button.at.y, 0}, {200, 70}, "More Games", "OnMoreFunButtonClicked");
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
}

}  // namespace game
