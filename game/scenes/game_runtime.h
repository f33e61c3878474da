#pragma once
// Everything a run of the game needs on a fresh runtime: the engine services
// (platform, input, preferences in the data folder, tweens, physics, web, audio)
// and the build list. The window, the headless driver and the tests all start the
// game through here.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/net/web_settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/speech.h"
#include "game/core/assists.h"
#include "game/scenes/game_config.h"

namespace game {

struct RunSetup {
  std::filesystem::path dataDir;
  engine::PlatformKind platform = engine::PlatformKind::Desktop;
  std::uint64_t seed = 1;
  // What the network reachability query reports; NotReachable plays offline.
  engine::Reachability reachability = engine::Reachability::ViaLocalAreaNetwork;
  GameConfig game;
  engine::WebSettings web;
  // The interface scale in percent for this run (0: the stored one, else 100
  // until the window offers its display's default).
  int interfaceScale = 0;
  // The texts' language for this run (empty: the stored choice, else English
  // until the window asks the system).
  std::string language;
  // Assists and captions for this run, over the stored ones.
  RunAccess access;
  // The voice of the spoken menus (none: speech-dispatcher, opened when
  // speech is first turned on).
  std::shared_ptr<engine::Speech> speech;
};

void InstallServices(engine::Runtime& rt, const RunSetup& setup);

// Installs the services and the build list and loads the start-up scene.
void StartGame(engine::Runtime& rt, const RunSetup& setup);

// Starts the play scene with this level (1..15) and boat (1..3) selected, as if
// chosen in the menu. Needs a started game state manager: call it once a frame
// has run after StartGame. Returns an error text, or empty.
std::string StartLevel(engine::Runtime& rt, int level, int boat);

}  // namespace game
