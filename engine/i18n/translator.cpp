/*
 * Picks the text to draw for an English message: the chosen language's wording if its catalogue
 * has one, else the English itself, with the arguments filled in last. SetLanguage swaps in a
 * whole catalogue, and each Translate call then reads it through Lookup. The template serves only
 * to choose the warning for a missing text, and reported_ keeps that warning from repeating at
 * every draw.
 */
#include "engine/i18n/translator.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
// Counts the bytes that don't continue a UTF-8 sequence: "é" is two bytes, 0xC3 0xA9, and counts
// as one.
int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
// Numbers, times, signs and a number's unit ("15 m", "3 s") are no texts
// to translate.
bool HasLetter(const std::string& s) {
  int letters = 0;
  for (unsigned char c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) ++letters;
  // "15 m" has one letter and stops here. "WASD" has four but no lower case and only 4 bytes, so
  // it fails below; capitals alone pass from 7 bytes up.
  if (letters <= 2) return false;
  // Nor is a short run of capitals, as keys are named on a keycap ("WASD").
  bool lower = false;
  for (unsigned char c : s) lower = lower || (c >= 'a' && c <= 'z') || c >= 0x80;
  return lower || s.size() > 6;
}
}  // namespace

Translator::Translator(std::filesystem::path folder, Log* log) : folder_(std::move(folder)), log_(log) {}

const Catalogue& Translator::Template() const {
  // Read when first needed: an English run never reads a catalogue at all.
  if (!templateRead_ && !folder_.empty()) {
    // Set before the read, so a file that fails is neither read nor logged again at each lookup.
    templateRead_ = true;
    std::vector<std::string> errors;
    template_ = Catalogue::Read(folder_ / kTemplateFile, errors);
    if (log_)
      for (const std::string& e : errors) log_->Warning("texts: " + e);
  }
  return template_;
}

Translator* Translator::Find(const Runtime& rt) { return rt.FindService<Translator>(); }

Translator& Translator::Require(Runtime& rt) {
  if (Translator* t = Find(rt)) return *t;
  return rt.AddService(std::make_unique<Translator>());
}

std::filesystem::path Translator::FileOf(const std::filesystem::path& folder, std::string_view code) {
  return folder / (std::string(code) + ".po");
}

// The members change only once the new catalogue has proved usable, so a failed call leaves the
// language, texts and revision as they were.
bool Translator::SetLanguage(std::string_view code) {
  const LanguageInfo* info = FindLanguage(code);
  if (!info) {
    if (log_) log_->Warning("language \"" + std::string(code.substr(0, 20)) + "\" is not one the game has; English stays");
    return false;
  }
  if (info == language_) return true;
  Catalogue next;
  if (code != kEnglish) {
    if (folder_.empty()) return false;
    std::vector<std::string> errors;
    next = Catalogue::Read(FileOf(folder_, code), errors);
    if (log_)
      for (const std::string& e : errors) log_->Warning("texts: " + e);
    // Errors alone don't reject a file: what could be read is used, and only a catalogue with no
    // entries is refused.
    if (next.Entries().empty()) {
      if (log_) log_->Warning(std::string("language ") + info->code + " has no texts; English stays");
      return false;
    }
  }
  current_ = std::move(next);
  language_ = info;
  // What was reported for the last language may be missing from this one too, and must be logged
  // anew.
  reported_.clear();
  ++revision_;
  return true;
}

std::string Translator::Lookup(const Message& m, bool& found) const {
  found = false;
  if (language_->code == kEnglish) return "";
  const CatalogueEntry* e = current_.Find(m.context, m.id);
  if (!e || !e->Translated()) return "";
  found = true;
  if (m.plural.empty()) return e->forms[0];
  const int form = current_.Plurals().FormFor(m.count);
  // An entry may hold fewer forms than the rule asks for: form 2 of an entry with two forms falls
  // back to form 0.
  return e->forms[std::size_t(form) < e->forms.size() ? std::size_t(form) : 0];
}

std::string Translator::Translate(const Message& m) const {
  bool found = false;
  std::string pattern = Lookup(m, found);
  if (!found) {
    pattern = !m.plural.empty() && m.count != 1 ? m.plural : m.id;
    // The insert comes last, so a key is recorded only when a log exists and the language isn't
    // English. It is recorded even if neither warning below fits, which spares later draws the
    // template search.
    if (language_->code != kEnglish && log_ && reported_.insert(CatalogueKey(m.context, m.id)).second) {
      if (Template().Find(m.context, m.id))
        log_->Warning(std::string("texts: ") + language_->code + ".po has no translation of \"" + m.id.substr(0, 60) +
                      "\"; it is shown in English");
      else if (CodePoints(m.id) > 2 && HasLetter(m.id))
        log_->Warning("texts: \"" + m.id.substr(0, 60) + "\" is shown but is no msgid of the template");
    }
  }
  if (m.textArgs.empty() && m.nested.empty() && m.decimalArgs.empty()) return FillPlaceholders(pattern, m.args);
  std::vector<std::string> args = m.args;
  const std::string_view point = language_->decimalPoint;
  // With "," as the point, "2.5" becomes "2,5". The order matters: decimals, then texts, then
  // nested messages, which replace whatever their slot held. Indices beyond the arguments are
  // skipped.
  for (std::size_t i : m.decimalArgs)
    if (i < args.size() && point != ".")
      if (const std::size_t dot = args[i].find('.'); dot != std::string::npos) args[i].replace(dot, 1, point);
  for (std::size_t i : m.textArgs)
    if (i < args.size()) args[i] = Translate(std::string_view(args[i]));
  for (std::size_t k = 0; k < m.nested.size() && k < m.nestedArgs.size(); ++k)
    if (m.nestedArgs[k] < args.size()) args[m.nestedArgs[k]] = Translate(m.nested[k]);
  return FillPlaceholders(pattern, args);
}

std::string Translator::Translate(std::string_view english) const {
  if (language_->code == kEnglish) return std::string(english);
  Message m;
  m.id = std::string(english);
  return Translate(m);
}

}  // namespace engine
