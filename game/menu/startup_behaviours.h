#pragma once
// The start-up scene's behaviours and the scene switch control.
#include "engine/core/behaviour.h"

namespace game {

// Waits on game time, then loads the menu.
class Loading : public engine::Behaviour {
 public:
  double Delay = 3.0;
  void Start() override;

 private:
  engine::Routine<> LoadMenu();
};

// Waits on game time, then loads "Main Menu" in the background. No scene of this
// build has that name, so the load reports an error and the splash stays.
class Splash : public engine::Behaviour {
 public:
  double Delay = 3.0;
  void Start() override;

 private:
  engine::Routine<> LoadMenu();
};

// Loads the scene at a position of the build list; bound to a control.
class sceneSwitch : public engine::Behaviour {
 public:
  void SwitchScene(int num);
};

}  // namespace game
