#pragma once
// What makes a language's catalogue fit the English template: every msgid of
// the template is in it, and each translation uses the same placeholders as its
// English and has as many plural forms as its header says. Each fault reads
// "FILE:LINE: msgid "...": what", the line the entry's own (or, for a missing
// one, the template's).
#include <string>
#include <vector>

#include "engine/i18n/catalogue.h"

namespace engine {

struct CatalogueReport {
  std::vector<std::string> faults;     // the catalogue is broken
  std::vector<std::string> untranslated;  // present, but shown in English for now
};

CatalogueReport CheckCatalogue(const Catalogue& templ, const Catalogue& language);

}  // namespace engine
