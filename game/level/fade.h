#pragma once
// The screen fade of every change of phase: the dark fade comes on, and after
// kDarkSeconds of game time, with the screen dark, the change is made; then the
// dark gives way to the clearing fade for kClearSeconds. The level director's
// three phase changes and the boat's boarding of its passengers all go through
// it, so they cannot drift apart.
#include <functional>
#include <memory>

#include "engine/core/routine.h"
#include "game/core/object_ref.h"

namespace game {

struct FadeObjects {
  ObjRef dark;   // on while the screen darkens ("BlackIn")
  ObjRef clear;  // on while it clears again ("BlackOut")
  // Counts the fades under way, from the dark's start until the clearing ends
  // (also when the routine is stopped early); the director owns it, so "is a
  // fade on" is one number and not a look at which fade objects are active.
  std::shared_ptr<int> running;
};

inline constexpr double kFadeDarkSeconds = 2;
inline constexpr double kFadeClearSeconds = 1;

// `fades` is asked again after each wait: the objects may belong to a director
// that ended meanwhile. `inTheDark` runs while the screen is dark, `afterwards`
// once it has cleared.
engine::Routine<> FadeThrough(std::function<FadeObjects()> fades, std::function<void()> inTheDark,
                              std::function<void()> afterwards = {});

}  // namespace game
