#include "engine/ui/button.h"
#include "game/menu/quick_start.h"
#include "game/scenes/build_list.h"
#include "game/scenes/promo_window.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {

// Until the menu's own panels are built: a level and boat chooser so that a
// player can start any unlocked level from the window.
void BuildQuickStart(engine::Scene& scene, engine::GameObject& canvas) {
  UiBuilder ui(scene);
  auto& panel = ui.Box("QuickStart", &canvas, {0, 0}, {1280, 720}, {0.05f, 0.2f, 0.38f, 1});
  auto& quick = panel.AddComponent<QuickStart>();
  ui.Label("Title", panel, {0, 300}, {900, 70}, "Rescue Boat", 56);
  quick.CashText = &ui.Label("CashText", panel, {480, 300}, {260, 50}, "0 xp", 32);
  quick.BoatText = &ui.Label("BoatText", panel, {0, 210}, {400, 50}, "Boat 1", 32);
  for (int b = 1; b <= 3; ++b) {
    auto& button = ui.ButtonAt("Boat" + std::to_string(b), panel, {float(-240 + 240 * (b - 1)), 140},
                               {200, 70}, "Boat " + std::to_string(b),
                               [&quick, b] { quick.OnBoatClicked(b); });
    quick.BoatButtons.push_back(button.GetComponent<engine::Button>());
  }
  for (int l = 1; l <= 15; ++l) {
    const int row = (l - 1) / 5, col = (l - 1) % 5;
    auto& button = ui.ButtonAt("Level" + std::to_string(l), panel,
                               {float(-440 + 220 * col), float(20 - 110 * row)}, {190, 80},
                               "Level " + std::to_string(l), [&quick, l] { quick.OnLevelClicked(l); });
    quick.LevelButtons.push_back(button.GetComponent<engine::Button>());
  }
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  scene.CreateObject("MainMenu");
  engine::GameObject* canvas = scene.Find("Canvas");
  if (!canvas) canvas = &scene.CreateObject("Canvas");
  BuildQuickStart(scene, *canvas);
  BuildPromoWindow(scene, config, canvas);
}

}  // namespace game
