#pragma once
// The whole game in this process with the autopilot at the controls, run by the
// headless driver at a fixed frame rate, on the shipped level files.
#include <functional>

#include "engine/front/headless/headless_driver.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_runner.h"
#include "support/game_harness.h"

namespace testing_support {

class PilotedGame {
 public:
  // An empty dataDir plays on a fresh folder of its own.
  explicit PilotedGame(double fps = 20, const std::filesystem::path& dataDir = {})
      : harness(Setup(), dataDir), driver(harness.Rt(), fps) {
    driver.SetBeforeFrame([this] {
      pilot.Step(harness.Rt());
      if (afterPilot) afterPilot();
    });
    driver.RunFrames(1);
  }

  // Plays the level to its outcome; `eachFrame` runs after every frame.
  game::LevelResult Play(int level, int boat, const std::function<void()>& eachFrame = {}) {
    return game::PlayLevel(harness.Rt(), level, boat, [&] {
      const bool running = driver.RunFrames(1);
      if (eachFrame) eachFrame();
      return running;
    });
  }

  engine::Runtime& Rt() { return harness.Rt(); }

  game::Autopilot pilot;
  // Runs right after the autopilot has set the controls for a frame.
  std::function<void()> afterPilot;
  GameHarness harness;
  engine::HeadlessDriver driver;

 private:
  static game::RunSetup Setup() {
    game::RunSetup setup;
    setup.game.assetsDir = RB_ASSETS_DIR;
    return setup;
  }
};

}  // namespace testing_support
