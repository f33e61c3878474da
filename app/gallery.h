#pragma once
// rescue-boat --gallery DIR: screenshots of the game as a player meets it,
// taken in the window on a fixed step (every frame advances the clocks by the
// same 1/30 s however long it took to draw, so the shots are the same on any
// machine). Without --level: the start-up and each menu panel, reached by
// pressing the controls that open them. With --level N|all: each level played
// by the autopilot, at its opening, on foot, in the boat (levels that have a
// boat phase), at its first rescue and at its outcome.
#include "app/command_line.h"

namespace engine {
class Runtime;
class SdlWindow;
}  // namespace engine

namespace game {
class Autopilot;
}

namespace app {

// Exit status: 0 when every shot was written, 1 when one could not be, or a
// level came to no outcome.
int RunGallery(engine::Runtime& rt, engine::SdlWindow& window, game::Autopilot& autopilot, const AppOptions& o);

}  // namespace app
