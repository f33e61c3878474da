#pragma once
// The language the player reads: the English template, the chosen language's
// catalogue and the lookup every drawn text goes through. Texts stay English
// everywhere else (the objects' state, the events, the store); the front end
// asks for the translation only as it draws, so a change of language shows on
// the next frame with nothing rebuilt.
//
// A text the template does not hold (a number, a key's name, a time) is shown
// as it is. A text the template holds but the language lacks, or has left
// untranslated, is shown in English and logged once.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/catalogue.h"
#include "engine/i18n/languages.h"
#include "engine/i18n/message.h"

namespace engine {

class Log;
class Runtime;

class Translator {
 public:
  // Without a folder: English only, nothing logged.
  Translator() = default;
  Translator(std::filesystem::path folder, Log* log);

  static Translator* Find(const Runtime& rt);
  static Translator& Require(Runtime& rt);

  // The template (rescue-boat.pot) and every language's file in the folder.
  static constexpr const char* kTemplateFile = "rescue-boat.pot";
  static std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view code);

  // Reads `code`'s catalogue and shows it from the next text on; false with
  // the reason logged for an unknown code or an unreadable file (English stays).
  bool SetLanguage(std::string_view code);
  const LanguageInfo& Language() const { return *language_; }
  // Bumped at each change of language.
  unsigned Revision() const { return revision_; }

  std::string Translate(const Message& m) const;
  // A literal looked up by its English text, without placeholders.
  std::string Translate(std::string_view english) const;

  // The English template: every msgid the game shows.
  const Catalogue& Template() const;

 private:
  std::string Lookup(const Message& m, bool& found) const;

  std::filesystem::path folder_;
  Log* log_ = nullptr;
  mutable Catalogue template_;
  mutable bool templateRead_ = false;
  Catalogue current_;
  const LanguageInfo* language_ = &Languages().front();
  unsigned revision_ = 0;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
