#pragma once
// The best completion time of each level with each boat, as the preferences
// keep it (PrefKeys::BestTimeKey, milliseconds of countdown), and how the game
// writes a time.
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace game {

// 0 when the level has not been completed with the boat.
int BestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat);
// The same for runs with an assist on, which keep theirs apart.
int AssistedBestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat);
// "37.34 Sec": as the level's own "N Sec", with the hundredths a best is
// compared by.
std::string SecondsText(int ms);

}  // namespace game
