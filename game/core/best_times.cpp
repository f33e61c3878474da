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

std::string SecondsText(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d s", ms / 1000, ms % 1000 / 10);
  return buf;
}

engine::Message SecondsMessage(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", ms / 1000, ms % 1000 / 10);
  return engine::Tr("{1} s", std::string(buf));
}

}  // namespace game
