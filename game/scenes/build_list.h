#pragma once
// The build's scene list, start-up scene first, and the long-lived services that
// every scene places unless they already run.
#include <vector>

#include "engine/core/runtime.h"
#include "game/scenes/game_config.h"

namespace game {

std::vector<engine::SceneEntry> BuildList(const GameConfig& config);

// Places the game state, sound and ad services in `scene` when no registered
// copy exists yet, so whichever scene runs first carries them.
void PlaceServices(engine::Scene& scene, const GameConfig& config);

void BuildStartupScene(engine::Scene& scene, const GameConfig& config);
void BuildMainMenuScene(engine::Scene& scene, const GameConfig& config);
void BuildGamePlayScene(engine::Scene& scene, const GameConfig& config);

}  // namespace game
