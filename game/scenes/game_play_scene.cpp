#include "game/scenes/build_list.h"

namespace game {

void BuildGamePlayScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  scene.CreateObject("GamePlay");
}

}  // namespace game
