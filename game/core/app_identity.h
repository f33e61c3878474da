#pragma once
// Who the game is to the world outside it: the store identifier (its own entry
// is left out of the cross-promotion list), the program's name (its data folder,
// its messages, the user agent of its downloads) and the window's title. The
// engine takes each of them from here; it names no game of its own.
namespace game::AppIdentity {

inline constexpr const char* kIdentifier = "com.orbinet.rescueboat";
inline constexpr const char* kProgram = "rescue-boat";
inline constexpr const char* kTitle = "Rescue Boat";

}  // namespace game::AppIdentity
