#pragma once
// One language's texts, read from a gettext .po file (or the .pot template) by
// our own reader: the C library's gettext only translates where the machine has
// generated that locale, which most have not. Comments, msgctxt, msgid_plural,
// msgstr[N] and continued strings are read; an entry marked fuzzy, or with an
// empty msgstr, is kept as present but untranslated (English is shown).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/plural_forms.h"

namespace engine {

struct CatalogueEntry {
  std::string context, id, plural;
  std::vector<std::string> forms;  // msgstr, or msgstr[0..]
  bool fuzzy = false;
  int line = 0;                    // of its msgid, 1-based
  // Whether it has a translation to show.
  bool Translated() const;
};

class Catalogue {
 public:
  // Reads `text`, named `name` in errors. Each fault, "NAME:LINE: what", goes to
  // `errors`; a catalogue with faults still holds every entry read well.
  static Catalogue Parse(std::string_view text, const std::string& name, std::vector<std::string>& errors);
  // As Parse, from a file; a file that cannot be read is one error.
  static Catalogue Read(const std::filesystem::path& file, std::vector<std::string>& errors);

  const std::string& Name() const { return name_; }
  // The header's Language, e.g. "de"; empty when it has none.
  const std::string& Language() const { return language_; }
  const PluralForms& Plurals() const { return plurals_; }

  const CatalogueEntry* Find(std::string_view context, std::string_view id) const;
  // In file order.
  const std::vector<CatalogueEntry>& Entries() const { return entries_; }

 private:
  class Reader;  // the .po reader, in catalogue.cpp
  std::string name_, language_;
  PluralForms plurals_;
  std::vector<CatalogueEntry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// The key an entry is known by: its context and msgid, as gettext joins them.
std::string CatalogueKey(std::string_view context, std::string_view id);

}  // namespace engine
