/*
 * Each of the two start routines waits Delay seconds before it asks for the next scene, Loading
 * through Load and Splash through LoadAsync; sceneSwitch loads at once, by number.
 */
#include "game/menu/startup_behaviours.h"

#include "game/core/scene_names.h"
#include "game/core/services.h"

namespace game {

void Loading::Start() { StartRoutine("LoadMenu", LoadMenu()); }

engine::Routine<> Loading::LoadMenu() {
  co_await engine::WaitForSeconds(Delay);
  Rt().GetScenes().Load(SceneNames::MAIN_MENU);
}

void Splash::Start() { StartRoutine("LoadMenu", LoadMenu()); }

engine::Routine<> Splash::LoadMenu() {
  co_await engine::WaitForSeconds(Delay);
  Rt().GetScenes().LoadAsync(SceneNames::SPLASH_TARGET);
}

void sceneSwitch::SwitchScene(int num) { Rt().GetScenes().Load(num); }

}  // namespace game
