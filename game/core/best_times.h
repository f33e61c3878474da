#pragma once
// The best completion time of each level with each boat, as the preferences
// keep it (PrefKeys::BestTimeKey, milliseconds of countdown), and how the game
// writes a time.
#include <string>
#include <string_view>

#include "engine/i18n/message.h"

namespace engine {
class Preferences;
}

namespace game {

// 0 when the level has not been completed with the boat.
int BestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat);
// The same for runs with an assist on, which keep theirs apart.
int AssistedBestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat);
// "37.34 s".
std::string SecondsText(int ms);
// The same as a message, its unit translated with it ("{1} s").
engine::Message SecondsMessage(int ms);
// A time as a message's value.
inline engine::MessageArg SecondsArg(int ms) { return engine::MessageArg(SecondsMessage(ms)); }

}  // namespace game
