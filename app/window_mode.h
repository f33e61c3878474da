#pragma once
// rescue-boat in a window: the same start as headless, then the SDL loop.
#include "app/command_line.h"
#include "game/scenes/game_runtime.h"

namespace app {

// Exit status: 0, 1 when no window can be opened or the screenshot fails, 2 for
// a bad level or boat.
int RunWindow(const AppOptions& options, const game::RunSetup& setup);

// --replay in the window: watched at 1x, 2x or 4x (keys 1 2 4), Space pauses,
// Escape or closing the window ends. Exit status as RunReplayHeadless, or 1
// when no window can be opened.
int RunReplayWindow(const AppOptions& options, game::RunSetup setup);

}  // namespace app
