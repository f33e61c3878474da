/*
 * Turns the text of a .po file into a list of entries that can be looked up by context and msgid.
 * Parse cuts the text into lines and hands them to a Reader, which keeps one entry open and fills
 * its strings until a later line, or the end of the text, closes it. Closing files the entry under
 * its joined key, or sets it aside as the header when context and msgid are both empty. The header
 * is read last, because the entries' plural forms are counted against it. A fault is added to the
 * caller's list and reading goes on.
 */
#include "engine/i18n/catalogue.h"

#include <cctype>
#include <sstream>

#include "engine/platform/file_system.h"

namespace engine {

// One empty form makes the whole entry untranslated: forms {"Tag", ""} give false, so a
// half-filled plural does not count as a translation.
bool CatalogueEntry::Translated() const {
  if (fuzzy || forms.empty()) return false;
  for (const std::string& f : forms)
    if (f.empty()) return false;
  return true;
}

// The \x04 byte keeps the two parts apart: "pad" and "Back" give "pad\x04Back", which cannot be
// taken for the plain "Back" of an entry without context.
std::string CatalogueKey(std::string_view context, std::string_view id) {
  if (context.empty()) return std::string(id);
  std::string key(context);
  key += '\x04';
  key += id;
  return key;
}

namespace {

// A quoted PO string's contents with its escapes undone; nullopt with `why`
// when it is not one.
std::optional<std::string> Unquote(std::string_view s, std::string& why) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // The size is tested first because a lone quote is both front and back; without that test size()
  // - 2 below would wrap round.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a quoted string";
    return std::nullopt;
  }
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "an unescaped quote inside a string";
      return std::nullopt;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the escaped character, and the loop's own ++i then passes it. The text "abc\"
    // gets this far, since its last quote was taken for the closing one, and is refused here.
    if (++i == s.size()) {
      why = "a string ends in a lone backslash";
      return std::nullopt;
    }
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default:
        why = std::string("an unknown escape \\") + s[i];
        return std::nullopt;
    }
  }
  return out;
}

// The colon must follow the name at once, so "Language" does not match a "Language-Team: ..."
// line. The first match wins; a field that is absent and one with no value both give an empty
// string.
std::string HeaderField(const std::string& header, std::string_view field) {
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == ':') {
      std::string value = line.substr(field.size() + 1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
      return value;
    }
  }
  return "";
}

}  // namespace

// The .po reader: one line at a time, each entry kept open until a line that
// begins the next one closes it.
class Catalogue::Reader {
 public:
  Reader(Catalogue& cat, std::vector<std::string>& errors) : cat_(cat), errors_(errors) {}

  // One line, its leading blanks cut.
  void Line(std::string_view line, int lineNo);
  // Closes the open entry, if any: into the catalogue, or the header.
  void Finish(int line);
  // The header's language and plural forms, then whether every translated
  // plural entry has as many forms as the header says.
  void ReadHeader();

 private:
  void Fault(int line, const std::string& what) {
    errors_.push_back(cat_.name_ + ":" + std::to_string(line) + ": " + what);
  }
  void Comment(std::string_view line, int lineNo);
  void Continuation(std::string_view line, int lineNo);
  void Keyword(std::string_view keyword, std::string value, int lineNo);
  void Msgstr(std::string_view keyword, std::string value, int lineNo);
  // A msgctxt or msgid that begins an entry.
  void Open();

  Catalogue& cat_;
  std::vector<std::string>& errors_;
  CatalogueEntry entry_;
  // fuzzyNext_ holds a fuzzy mark read before its entry is open; Open moves it into the entry.
  // sawId_ tells an entry begun by msgctxt alone from one that has its msgid.
  bool open_ = false, fuzzyNext_ = false, sawId_ = false;
  // Points into entry_, so it must be aimed anew when forms grows and cleared when the entry is
  // closed. While it is null, a continuation line is a fault.
  std::string* target_ = nullptr;  // the string continuation lines add to
  int headerLine_ = 0;
  std::string header_;
};

Catalogue Catalogue::Parse(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
  Catalogue cat;
  cat.name_ = name;
  Reader reader(cat, errors);
  int lineNo = 0;
  // With <= the piece after the last line break is a line too, even when empty: "a\n" gives "a"
  // and "". When no break is left, end is text.size() and pos goes one past it, which ends the
  // loop.
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    line.remove_prefix(lead);
    reader.Line(line, lineNo);
  }
  // No later line closes the last entry, so it is closed here; ReadHeader needs it in the list
  // already.
  reader.Finish(lineNo);
  reader.ReadHeader();
  return cat;
}

void Catalogue::Reader::Line(std::string_view line, int lineNo) {
  if (line.empty()) {
    // A blank line does not close the entry; it only stops quoted lines from adding to its last
    // string.
    target_ = nullptr;
    return;
  }
  if (line[0] == '#') return Comment(line, lineNo);
  if (line[0] == '"') return Continuation(line, lineNo);
  const std::size_t space = line.find_first_of(" \t");
  // Without a blank, space is npos: the keyword is the whole line and the rest is empty, which
  // Unquote refuses.
  const std::string_view keyword = line.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  std::string why;
  std::optional<std::string> value = Unquote(rest, why);
  if (!value) {
    Fault(lineNo, std::string(keyword) + ": " + why);
    // Otherwise the quoted lines after a bad string would be added to the string before it.
    target_ = nullptr;
    return;
  }
  Keyword(keyword, std::move(*value), lineNo);
}

void Catalogue::Reader::Comment(std::string_view line, int lineNo) {
  // A comment after an entry's strings begins the next entry.
  if (open_ && !entry_.forms.empty()) Finish(lineNo);
  // The mark stands above the msgid it belongs to, so it is kept for the next Open.
  if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos) fuzzyNext_ = true;
  target_ = nullptr;
}

void Catalogue::Reader::Continuation(std::string_view line, int lineNo) {
  if (!target_) {
    Fault(lineNo, "a string that continues nothing");
    return;
  }
  std::string why;
  if (auto s = Unquote(line, why)) *target_ += *s;
  else Fault(lineNo, why);
}

void Catalogue::Reader::Open() {
  open_ = true;
  entry_.fuzzy = fuzzyNext_;
  fuzzyNext_ = false;
}

void Catalogue::Reader::Keyword(std::string_view keyword, std::string value, int lineNo) {
  if (keyword == "msgctxt") {
    // A msgctxt begins an entry in any case, so the open one is closed first.
    Finish(lineNo);
    Open();
    entry_.context = std::move(value);
    entry_.line = lineNo;
    target_ = &entry_.context;
  } else if (keyword == "msgid") {
    // An entry opened by msgctxt has no msgid yet, and this one joins it. If it has a msgid or
    // forms already, this msgid belongs to the next entry.
    if (open_ && (sawId_ || !entry_.forms.empty())) Finish(lineNo);
    if (!open_) Open();
    sawId_ = true;
    entry_.id = std::move(value);
    entry_.line = lineNo;
    target_ = &entry_.id;
  } else if (keyword == "msgid_plural") {
    if (!open_ || !sawId_ || !entry_.forms.empty()) {
      Fault(lineNo, "msgid_plural without a msgid before it");
      return;
    }
    entry_.plural = std::move(value);
    target_ = &entry_.plural;
  } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
    Msgstr(keyword, std::move(value), lineNo);
  } else {
    Fault(lineNo, "unknown keyword \"" + std::string(keyword.substr(0, 40)) + "\"");
    target_ = nullptr;
  }
}

// msgstr, or msgstr[N] of a plural entry, in order.
void Catalogue::Reader::Msgstr(std::string_view keyword, std::string value, int lineNo) {
  if (!open_ || !sawId_) {
    Fault(lineNo, "msgstr without a msgid before it");
    target_ = nullptr;
    return;
  }
  std::size_t index = 0;
  if (keyword != "msgstr") {
    // "msgstr[2]" has 9 characters: 7 are skipped and 9 - 8 = 1 is kept, the "2". For a bare
    // "msgstr[" the length wraps round, substr yields an empty string, and the test below refuses
    // it.
    const std::string_view digits = keyword.substr(7, keyword.size() - 8);
    if (keyword.back() != ']' || digits.empty() || digits.size() > 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
      Fault(lineNo, "\"" + std::string(keyword) + "\" is not msgstr[N]");
      return;
    }
    index = std::size_t(digits[0] - '0');
    if (entry_.plural.empty()) Fault(lineNo, "msgstr[N] for msgid \"" + entry_.id + "\", which has no msgid_plural");
  } else if (!entry_.plural.empty()) {
    Fault(lineNo, "msgid \"" + entry_.id + "\" has a msgid_plural and needs msgstr[N]");
  }
  // Forms must come as 0, 1, 2 without gaps or repeats, so that forms[i] is msgstr[i]. After
  // msgstr[0] only msgstr[1] is taken.
  if (index != entry_.forms.size()) {
    Fault(lineNo, "msgstr[" + std::to_string(index) + "] out of order for msgid \"" + entry_.id + "\"");
    return;
  }
  entry_.forms.push_back(std::move(value));
  target_ = &entry_.forms.back();
}

void Catalogue::Reader::Finish(int line) {
  if (!open_) return;
  if (!sawId_) {
    Fault(entry_.line ? entry_.line : line, "an entry without msgid");
  } else if (entry_.forms.empty()) {
    Fault(entry_.line, "msgid \"" + entry_.id + "\" has no msgstr");
  } else if (entry_.id.empty() && entry_.context.empty()) {
    // forms[0] exists, as the empty case was handled above. The header does not go into entries_,
    // so Find does not return it.
    header_ = entry_.forms[0];
    headerLine_ = entry_.line;
  } else {
    std::string key = CatalogueKey(entry_.context, entry_.id);
    // The first of two entries with the same key stays; the later one is reported and dropped.
    if (cat_.index_.count(key)) {
      Fault(entry_.line, "msgid \"" + entry_.id + "\" given twice");
    } else {
      // The index keeps positions, which stay right as the vector grows. It is filled before the
      // push, while size() is still the place the entry will take.
      cat_.index_.emplace(std::move(key), cat_.entries_.size());
      cat_.entries_.push_back(std::move(entry_));
    }
  }
  // Done for faulty entries as well, so that none of their strings reach the next entry.
  entry_ = CatalogueEntry{};
  open_ = sawId_ = false;
  target_ = nullptr;
}

void Catalogue::Reader::ReadHeader() {
  cat_.language_ = HeaderField(header_, "Language");
  const std::string plural = HeaderField(header_, "Plural-Forms");
  if (!plural.empty()) {
    std::string why;
    // When the field is missing or faulty, plurals_ keeps its default rule, since
    // PluralForms::Parse writes its result only on success.
    if (!PluralForms::Parse(plural, cat_.plurals_, why)) Fault(headerLine_, "Plural-Forms: " + why);
  }
  for (const CatalogueEntry& e : cat_.entries_) {
    if (!e.plural.empty() && e.Translated() && int(e.forms.size()) != cat_.plurals_.Count())
      Fault(e.line, "msgid \"" + e.id + "\" has " + std::to_string(e.forms.size()) + " plural forms, the header says " +
                        std::to_string(cat_.plurals_.Count()));
  }
}

Catalogue Catalogue::Read(const std::filesystem::path& file, std::vector<std::string>& errors) {
  // Far more than five languages of this game's texts need.
  FileResult<std::string> text = ReadFileText(file, 4u << 20);
  if (!text) {
    errors.push_back(file.filename().string() + ": " + text.reason);
    // The caller still gets a catalogue, with a name but no entries, in which Find returns null
    // for every text.
    Catalogue none;
    none.name_ = file.filename().string();
    return none;
  }
  return Parse(*text.value, file.filename().string(), errors);
}

// Entries without a usable translation are found too, so the caller has to ask Translated(). The
// pointer leads into this catalogue's own list and must not outlive it.
const CatalogueEntry* Catalogue::Find(std::string_view context, std::string_view id) const {
  auto it = index_.find(CatalogueKey(context, id));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace engine
