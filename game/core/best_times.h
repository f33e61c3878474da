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
// A time to the hundredth as the game writes its own times beside the
// countdown's "N Sec": "143.01" (the texts carry the unit, "{1} Sec"). Cut,
// not rounded, so its whole seconds are the N of "N Sec" for the same run.
std::string HundredthsText(int ms);
// How far apart two times read: the difference of their HundredthsText, so
// "Best 143.01 Sec, this run +0.35 Sec" adds up as written.
std::string HundredthsGapText(int aMs, int bMs);

}  // namespace game
