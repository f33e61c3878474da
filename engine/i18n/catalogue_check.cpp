/*
 * Compares a language's catalogue with the template in both directions. The first pass looks up
 * each template entry by context and msgid; a missing entry, another plural or a missing
 * translation ends the work on it, and otherwise the placeholders of each form are compared. The
 * second pass finds entries the template does not have.
 */
#include "engine/i18n/catalogue_check.h"

#include <algorithm>

#include "engine/i18n/message.h"

namespace engine {

namespace {
// Keeps a report on one line: line breaks are written as \n, and an id of more than 50 bytes is
// cut and ends in dots.
std::string Shown(const std::string& id) {
  std::string s;
  for (char c : id.substr(0, 50)) s += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "msgid \"" + s + (id.size() > 50 ? "...\"" : "\"");
}
}  // namespace

CatalogueReport CheckCatalogue(const Catalogue& templ, const Catalogue& language) {
  CatalogueReport r;
  auto at = [](const Catalogue& c, int line) { return c.Name() + ":" + std::to_string(line) + ": "; };
  for (const CatalogueEntry& t : templ.Entries()) {
    const CatalogueEntry* e = language.Find(t.context, t.id);
    if (!e) {
      r.faults.push_back(language.Name() + ": " + Shown(t.id) +
                         " is missing (" + at(templ, t.line) + "in the template); run scripts/update-catalogues");
      continue;
    }
    if (e->plural != t.plural) {
      r.faults.push_back(at(language, e->line) + Shown(t.id) + ": its msgid_plural is not the template's");
      continue;
    }
    if (!e->Translated()) {
      r.untranslated.push_back(at(language, e->line) + Shown(t.id));
      continue;
    }
    std::vector<int> english = PlaceholdersOf(t.id);
    if (!t.plural.empty()) {
      std::vector<int> more = PlaceholdersOf(t.plural);
      // A form may use what either English text uses: {1} and {1} {2} join to {1, 2}. Sorting
      // comes first because std::unique drops only equal neighbours.
      english.insert(english.end(), more.begin(), more.end());
      std::sort(english.begin(), english.end());
      english.erase(std::unique(english.begin(), english.end()), english.end());
    }
    for (std::size_t i = 0; i < e->forms.size(); ++i) {
      const std::vector<int> got = PlaceholdersOf(e->forms[i]);
      // A plural form may leave the count out ("one" needs no number), but
      // never uses one the English does not fill.
      bool ok = true;
      for (int p : got)
        if (std::find(english.begin(), english.end(), p) == english.end()) ok = false;
      // Without a plural the sets must be equal: for English {1} {2}, a translation with only {1}
      // is a fault. Both lists are sorted without repeats, so the order in the sentence does not
      // matter.
      if (t.plural.empty() && got != english) ok = false;
      if (!ok) {
        auto list = [](const std::vector<int>& v) {
          std::string s;
          for (int p : v) s += (s.empty() ? "{" : " {") + std::to_string(p) + "}";
          return s.empty() ? std::string("none") : s;
        };
        r.faults.push_back(at(language, e->line) + Shown(t.id) + ": the translation" +
                           (e->forms.size() > 1 ? " [" + std::to_string(i) + "]" : std::string()) + " has placeholders " +
                           list(got) + ", the English " + list(english));
      }
    }
  }
  for (const CatalogueEntry& e : language.Entries())
    if (!templ.Find(e.context, e.id))
      r.faults.push_back(at(language, e.line) + Shown(e.id) + " is not in the template; run scripts/update-catalogues");
  return r;
}

}  // namespace engine
