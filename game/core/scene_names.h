#pragma once
// The scenes of the build, by name. The start-up scene is first in the build list
// and is never loaded by name.
namespace game::SceneNames {

inline constexpr const char* STARTUP = "Startup";
inline constexpr const char* MAIN_MENU = "MainMenu";
inline constexpr const char* GAME_PLAY = "GamePlay";
// What the splash behaviour asks for; no scene of the build carries this name.
inline constexpr const char* SPLASH_TARGET = "Main Menu";

}  // namespace game::SceneNames
