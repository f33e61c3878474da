#pragma once
// The languages the game is translated into, and choosing one from what the
// player's system prefers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Script { Latin, Arabic, Japanese };

struct LanguageInfo {
  const char* code;        // "de": the catalogue is assets/locale/de.po
  const char* nativeName;  // as the Language control shows it
  Script script;
  bool rightToLeft;
  int storedId;            // the number the stored choice keeps; never reused
  bool offered;            // in the Language control (the pseudo-language is not)
  const char* decimalPoint;  // between a number's whole and its fraction: "143,01" in German
};

// English first; the pseudo-language last, for testing layouts.
const std::vector<LanguageInfo>& Languages();
inline constexpr std::string_view kEnglish = "en";
const LanguageInfo& LanguageOf(std::string_view code);  // English for an unknown code
const LanguageInfo* FindLanguage(std::string_view code);
const LanguageInfo* LanguageByStoredId(int id);

// The first of `preferred` ("de_AT.UTF-8", "ja", "es-419", "C") that the game
// has, by its language part; nullopt when none is.
std::optional<std::string> FirstAvailable(const std::vector<std::string>& preferred);
// What LANGUAGE (a colon-separated list), then LC_ALL, LC_MESSAGES and LANG
// say, in order, as gettext reads them; LANGUAGE is ignored under the C locale.
std::vector<std::string> PreferredFromEnvironment();

}  // namespace engine
