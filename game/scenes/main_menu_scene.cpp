#include "game/scenes/build_list.h"
#include "game/scenes/promo_window.h"

namespace game {

void BuildMainMenuScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  scene.CreateObject("MainMenu");
  engine::GameObject* canvas = scene.Find("Canvas");
  if (!canvas) canvas = &scene.CreateObject("Canvas");
  BuildPromoWindow(scene, config, canvas);
}

}  // namespace game
