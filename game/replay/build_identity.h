#pragma once
// The identity of this build of the game, as a replay names it: a hash of the
// engine's and the game's sources (cmake/build_identity.cmake writes it). The
// normal and the sanitizer builds of one tree share it; any edit changes it.
#include <string_view>

namespace game {

std::string_view BuildIdentity();

}  // namespace game
