/*
 * Reads best times from the preferences, taking a negative one as 0, and formats milliseconds as
 * seconds with two decimals.
 */
#include "game/core/best_times.h"

#include <algorithm>
#include <cstdio>

#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"

namespace game {

int BestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat) {
  return std::max(0, prefs.GetInt(PrefKeys::BestTimeKey(level, boat), 0));
}

int AssistedBestTimeMs(const engine::Preferences& prefs, std::string_view level, std::string_view boat) {
  return std::max(0, prefs.GetInt(PrefKeys::AssistedBestTimeKey(level, boat), 0));
}

namespace {

std::string FromHundredths(long long hundredths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%02lld", hundredths / 100, hundredths % 100);
  return buf;
}

}  // namespace

std::string HundredthsText(int ms) { return FromHundredths(std::max(0, ms) / 10); }

std::string HundredthsGapText(int aMs, int bMs) {
  // Both are cut to hundredths before subtracting, so the gap matches the written times: 1009 and
  // 1010 ms read 1.00 and 1.01 and give 0.01, though they lie 1 ms apart.
  const long long a = std::max(0, aMs) / 10, b = std::max(0, bMs) / 10;
  return FromHundredths(a > b ? a - b : b - a);
}

}  // namespace game
