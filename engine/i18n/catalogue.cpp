#include "engine/i18n/catalogue.h"

#include <cctype>
#include <sstream>

#include "engine/platform/file_system.h"

namespace engine {

bool CatalogueEntry::Translated() const {
  if (fuzzy || forms.empty()) return false;
  for (const std::string& f : forms)
    if (f.empty()) return false;
  return true;
}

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

Catalogue Catalogue::Parse(std::string_view text, const std::string& name, std::vector<std::string>& errors) {
  Catalogue cat;
  cat.name_ = name;
  auto fault = [&](int line, const std::string& what) {
    errors.push_back(name + ":" + std::to_string(line) + ": " + what);
  };

  CatalogueEntry entry;
  bool open = false, fuzzyNext = false, sawId = false;
  std::string* target = nullptr;  // the string continuation lines add to
  int headerLine = 0;
  std::string header;

  auto finish = [&](int line) {
    if (!open) return;
    if (!sawId) {
      fault(entry.line ? entry.line : line, "an entry without msgid");
    } else if (entry.forms.empty()) {
      fault(entry.line, "msgid \"" + entry.id + "\" has no msgstr");
    } else if (entry.id.empty() && entry.context.empty()) {
      header = entry.forms[0];
      headerLine = entry.line;
    } else {
      std::string key = CatalogueKey(entry.context, entry.id);
      if (cat.index_.count(key)) {
        fault(entry.line, "msgid \"" + entry.id + "\" given twice");
      } else {
        cat.index_.emplace(std::move(key), cat.entries_.size());
        cat.entries_.push_back(std::move(entry));
      }
    }
    entry = CatalogueEntry{};
    open = sawId = false;
    target = nullptr;
  };

  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    line.remove_prefix(lead);
    if (line.empty()) {
      target = nullptr;
      if (end == text.size()) break;
      continue;
    }
    if (line[0] == '#') {
      // A comment after an entry's strings begins the next entry.
      if (open && !entry.forms.empty()) finish(lineNo);
      if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
      target = nullptr;
      continue;
    }
    std::string why;
    if (line[0] == '"') {
      if (!target) {
        fault(lineNo, "a string that continues nothing");
        continue;
      }
      if (auto s = Unquote(line, why)) *target += *s;
      else fault(lineNo, why);
      continue;
    }
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    std::optional<std::string> value = Unquote(rest, why);
    if (!value) {
      fault(lineNo, std::string(keyword) + ": " + why);
      target = nullptr;
      continue;
    }
    if (keyword == "msgctxt") {
      finish(lineNo);
      open = true;
      entry.fuzzy = fuzzyNext;
      fuzzyNext = false;
      entry.context = *value;
      entry.line = lineNo;
      target = &entry.context;
    } else if (keyword == "msgid") {
      if (open && (sawId || !entry.forms.empty())) finish(lineNo);
      if (!open) {
        open = true;
        entry.fuzzy = fuzzyNext;
        fuzzyNext = false;
      }
      sawId = true;
      entry.id = *value;
      entry.line = lineNo;
      target = &entry.id;
    } else if (keyword == "msgid_plural") {
      if (!open || !sawId || !entry.forms.empty()) {
        fault(lineNo, "msgid_plural without a msgid before it");
        continue;
      }
      entry.plural = *value;
      target = &entry.plural;
    } else if (keyword == "msgstr" || keyword.substr(0, 7) == "msgstr[") {
      if (!open || !sawId) {
        fault(lineNo, "msgstr without a msgid before it");
        target = nullptr;
        continue;
      }
      std::size_t index = 0;
      if (keyword != "msgstr") {
        const std::string_view digits = keyword.substr(7, keyword.size() - 8);
        if (keyword.back() != ']' || digits.empty() || digits.size() > 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
          fault(lineNo, "\"" + std::string(keyword) + "\" is not msgstr[N]");
          continue;
        }
        index = std::size_t(digits[0] - '0');
        if (entry.plural.empty()) fault(lineNo, "msgstr[N] for msgid \"" + entry.id + "\", which has no msgid_plural");
      } else if (!entry.plural.empty()) {
        fault(lineNo, "msgid \"" + entry.id + "\" has a msgid_plural and needs msgstr[N]");
      }
      if (index != entry.forms.size()) {
        fault(lineNo, "msgstr[" + std::to_string(index) + "] out of order for msgid \"" + entry.id + "\"");
        continue;
      }
      entry.forms.push_back(*value);
      target = &entry.forms.back();
    } else {
      fault(lineNo, "unknown keyword \"" + std::string(keyword.substr(0, 40)) + "\"");
      target = nullptr;
    }
    if (end == text.size()) break;
  }
  finish(lineNo);

  cat.language_ = HeaderField(header, "Language");
  const std::string plural = HeaderField(header, "Plural-Forms");
  if (!plural.empty()) {
    std::string why;
    if (!PluralForms::Parse(plural, cat.plurals_, why)) fault(headerLine, "Plural-Forms: " + why);
  }
  for (const CatalogueEntry& e : cat.entries_) {
    if (!e.plural.empty() && e.Translated() && int(e.forms.size()) != cat.plurals_.Count())
      fault(e.line, "msgid \"" + e.id + "\" has " + std::to_string(e.forms.size()) + " plural forms, the header says " +
                        std::to_string(cat.plurals_.Count()));
  }
  return cat;
}

Catalogue Catalogue::Read(const std::filesystem::path& file, std::vector<std::string>& errors) {
  // Far more than five languages of this game's texts need.
  FileResult<std::string> text = ReadFileText(file, 4u << 20);
  if (!text) {
    errors.push_back(file.filename().string() + ": " + text.reason);
    Catalogue none;
    none.name_ = file.filename().string();
    return none;
  }
  return Parse(*text.value, file.filename().string(), errors);
}

const CatalogueEntry* Catalogue::Find(std::string_view context, std::string_view id) const {
  auto it = index_.find(CatalogueKey(context, id));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace engine
