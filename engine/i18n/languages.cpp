/*
 * Keeps the table of languages and finds one by its code, its stored number or the system's
 * wishes. PreferredFromEnvironment lists locale names, best first, and FirstAvailable takes the
 * first whose language part is on offer. The pointers and references handed out lead into one
 * static table, so they stay valid while the program runs.
 */
#include "engine/i18n/languages.h"

#include <cctype>
#include <cstdlib>

namespace engine {

const std::vector<LanguageInfo>& Languages() {
  static const std::vector<LanguageInfo> all = {
      {"en", "English", Script::Latin, false, 1, true, "."},
      {"de", "Deutsch", Script::Latin, false, 2, true, ","},
      {"es", "Español", Script::Latin, false, 3, true, ","},
      {"ar", "العربية", Script::Arabic, true, 4, true, "."},
      {"ja", "日本語", Script::Japanese, false, 5, true, "."},
      {"qps", "Pseudo", Script::Latin, false, 99, false, ","},
  };
  return all;
}

const LanguageInfo* FindLanguage(std::string_view code) {
  for (const LanguageInfo& l : Languages())
    if (code == l.code) return &l;
  return nullptr;
}

const LanguageInfo& LanguageOf(std::string_view code) {
  const LanguageInfo* l = FindLanguage(code);
  // Relies on English being the first row of the table.
  return l ? *l : Languages().front();
}

const LanguageInfo* LanguageByStoredId(int id) {
  for (const LanguageInfo& l : Languages())
    if (l.storedId == id) return &l;
  return nullptr;
}

std::optional<std::string> FirstAvailable(const std::vector<std::string>& preferred) {
  for (const std::string& p : preferred) {
    std::string lang;
    for (char c : p) {
      // "de_AT.UTF-8" is cut to "de" and "es-419" to "es"; "C" becomes "c", which no row has.
      if (c == '_' || c == '-' || c == '.' || c == '@') break;
      lang += char(std::tolower(static_cast<unsigned char>(c)));
    }
    const LanguageInfo* l = FindLanguage(lang);
    // The pseudo-language is in the table but not offered, so a system preference cannot choose
    // it.
    if (l && l->offered) return std::string(l->code);
  }
  return std::nullopt;
}

std::vector<std::string> PreferredFromEnvironment() {
  auto get = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  std::string locale = get("LC_ALL");
  if (locale.empty()) locale = get("LC_MESSAGES");
  if (locale.empty()) locale = get("LANG");
  std::vector<std::string> out;
  const bool plainC = locale.empty() || locale == "C" || locale == "POSIX";
  if (!plainC) {
    const std::string list = get("LANGUAGE");
    std::size_t start = 0;
    while (start <= list.size() && !list.empty()) {
      // Empty parts are skipped: "de::ja" gives "de" and "ja". After the last part, start passes
      // the list's end and the loop stops.
      const std::size_t colon = std::min(list.find(':', start), list.size());
      if (colon > start) out.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
    out.push_back(locale);
  }
  return out;
}

}  // namespace engine
