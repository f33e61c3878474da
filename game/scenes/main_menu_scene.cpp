#include "game/scenes/build_list.h"

namespace game {

void BuildMainMenuScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  scene.CreateObject("MainMenu");
}

}  // namespace game
