/*
 * Pairs each scene name with a builder lambda that holds its own copy of the config, so the list
 * can outlive the caller's GameConfig.
 */
#include "game/scenes/build_list.h"

#include "game/core/scene_names.h"

namespace game {

std::vector<engine::SceneEntry> BuildList(const GameConfig& config) {
  return {
      {SceneNames::STARTUP, [config](engine::Scene& s) { BuildStartupScene(s, config); }},
      {SceneNames::MAIN_MENU, [config](engine::Scene& s) { BuildMainMenuScene(s, config); }},
      {SceneNames::GAME_PLAY, [config](engine::Scene& s) { BuildGamePlayScene(s, config); }},
  };
}

}  // namespace game
