/*
 * Scans the bytes of an SVG once, without building a document, and returns the first fault it
 * meets as text, or an empty string. The scan keeps stacks for the open elements and their
 * inherited font sizes, and leaves behind a graph of children and references, a table of ids and
 * the collected style text. Only after it has reached the end are the style sheet and then the
 * expanded size of the graph checked, because ids and rules may come after the elements that use
 * them.
 */
#include "engine/media/picture_vetting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

using std::string_view;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

string_view Trim(string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string Lower(string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Attribute values as the parser will see them: the five named entities and
// character references decoded, so that "&#49;e9" is read as "1e9".
std::string Decode(string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const std::size_t end = raw.find(';', i);
    if (end == string_view::npos || end - i > 12) {
      out += raw[i];
      continue;
    }
    const string_view name = raw.substr(i + 1, end - i - 1);
    unsigned long code = 0;
    bool known = true;
    if (name == "amp") code = '&';
    else if (name == "lt") code = '<';
    else if (name == "gt") code = '>';
    else if (name == "quot") code = '"';
    else if (name == "apos") code = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const string_view digits = name.substr(hex ? 2 : 1);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      known = ec == std::errc() && p == digits.data() + digits.size();
    } else {
      known = false;
    }
    // An unknown or malformed reference keeps its '&', and the loop then copies the rest as
    // ordinary characters.
    if (!known) {
      out += raw[i];
      continue;
    }
    // Only ASCII matters to what is checked here; anything else stands in as one byte.
    out += code < 128 ? char(code) : '?';
    i = end;
  }
  return out;
}

// A font size as CSS writes it, in user units: the parent's size for em, ex,
// % and the relative keywords. Nothing when the value is no size librsvg
// would take (it then inherits, which is the parent's size anyway).
std::optional<double> FontSize(string_view value, double parent, bool& relative) {
  std::string v = Lower(Trim(value));
  // Cuts off a priority, so "12px !important" is read as "12px".
  if (const auto bang = v.find('!'); bang != std::string::npos) v = std::string(Trim(string_view(v).substr(0, bang)));
  relative = false;
  if (v.empty()) return std::nullopt;
  static const std::pair<const char*, double> kKeywords[] = {
      {"xx-small", 9}, {"x-small", 10}, {"small", 13},   {"medium", 16},
      {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48},
  };
  for (const auto& [word, size] : kKeywords)
    if (v == word) return size;
  if (v == "larger") {
    relative = true;
    return parent * 1.2;
  }
  if (v == "smaller") {
    relative = true;
    return parent / 1.2;
  }
  if (v == "inherit") return parent;
  const char* first = v.data();
  const char* last = v.data() + v.size();
  // from_chars takes no leading plus sign, though CSS allows one.
  if (*first == '+') ++first;
  double number = 0;
  auto [p, ec] = std::from_chars(first, last, number);
  // Infinity stands for a number a double cannot hold, so that the callers' bound refuses it
  // instead of the value being ignored.
  if (ec == std::errc::result_out_of_range) return HUGE_VAL;
  if (ec != std::errc()) return std::nullopt;
  if (!std::isfinite(number)) return HUGE_VAL;
  const string_view unit = Trim(string_view(p, std::size_t(last - p)));
  double scale;
  // Factors to user units at 96 to the inch: 12pt becomes 12 × 96 / 72 = 16, and 150% of a parent
  // of 20 becomes 30.
  if (unit.empty() || unit == "px") scale = 1;
  else if (unit == "pt") scale = 96.0 / 72;
  else if (unit == "pc") scale = 16;
  else if (unit == "in") scale = 96;
  else if (unit == "cm") scale = 96 / 2.54;
  else if (unit == "mm") scale = 96 / 25.4;
  else if (unit == "q") scale = 96 / 101.6;
  else if (unit == "em" || unit == "rem") {
    relative = true;
    scale = parent;
  } else if (unit == "ex") {
    relative = true;
    scale = parent / 2;
  } else if (unit == "%") {
    relative = true;
    scale = parent / 100;
  } else {
    // A unit not known here: taken as the largest absolute one, to be safe.
    scale = 96;
  }
  return std::fabs(number) * scale;
}

// The size in a "font" shorthand: the first word that is a size, before any
// "/line-height".
std::optional<double> ShorthandSize(string_view value, double parent, bool& relative) {
  std::size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && IsSpace(value[i])) ++i;
    std::size_t j = i;
    while (j < value.size() && !IsSpace(value[j])) ++j;
    string_view word = value.substr(i, j - i);
    if (const auto slash = word.find('/'); slash != string_view::npos) word = word.substr(0, slash);
    if (!word.empty()) {
      const char c = word[0];
      // FontSize also accepts words such as inherit, so a word counts only if it starts like a
      // number or is a size keyword. In "bold 12px/1.5 serif", bold gives nothing and 12px, with
      // the slash part cut off, gives 12.
      const bool looksNumeric = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
      auto size = FontSize(word, parent, relative);
      if (size && (looksNumeric || word.find("small") != string_view::npos ||
                   word.find("large") != string_view::npos || word == "medium"))
        return size;
    }
    i = j;
  }
  return std::nullopt;
}

// Calls `on(property, value)` for each "property: value" of a declaration list.
template <class F>
void Declarations(string_view text, F on) {
  // Braces separate as well as semicolons, so the same split serves a style attribute and a whole
  // sheet: in "text{font-size:12px}" the selector has no colon and is dropped, and the declaration
  // remains.
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t end = text.find_first_of(";{}", i);
    if (end == string_view::npos) end = text.size();
    const string_view decl = text.substr(i, end - i);
    if (const auto colon = decl.find(':'); colon != string_view::npos)
      on(Lower(Trim(decl.substr(0, colon))), Trim(decl.substr(colon + 1)));
    i = end + 1;
  }
}

// A node of the reference graph. It holds indexes into the element list and raw ids, which are
// resolved only once the whole text is read, so a reference may precede its target.
struct Element {
  std::vector<std::size_t> children;
  std::vector<std::string> refs;  // ids it names
};

// Every id a value names: url(#id) anywhere in it.
void UrlRefs(string_view value, std::vector<std::string>& out) {
  std::size_t i = 0;
  // The search goes on after each hit, so "fill:url(#a);mask:url(#b)" yields both a and b; a url
  // that does not begin with '#' adds nothing.
  while ((i = value.find("url(", i)) != string_view::npos) {
    i += 4;
    while (i < value.size() && (IsSpace(value[i]) || value[i] == '\'' || value[i] == '"')) ++i;
    if (i < value.size() && value[i] == '#') {
      std::size_t j = ++i;
      while (j < value.size() && value[j] != ')' && value[j] != '\'' && value[j] != '"' && !IsSpace(value[j])) ++j;
      out.emplace_back(value.substr(i, j - i));
      i = j;
    }
  }
}

// Does one check of one text: Run fills the members as it scans and must be called once. The text
// and the bounds are held by view and by reference, so both must outlive the object.
class Vetter {
 public:
  Vetter(string_view text, const PictureBounds& bounds) : text_(text), bounds_(bounds) {}

  std::string Run() {
    elements_.emplace_back();  // the document itself
    // Three stacks that grow and shrink together, one entry per open element. The first entry is
    // the document, with font size 16, and is never popped, so back() is valid throughout.
    std::vector<std::size_t> open{0};
    std::vector<double> fontSizes{16};
    std::vector<bool> inStyle{false};
    std::size_t pos = 0;
    while (pos < text_.size()) {
      const std::size_t lt = text_.find('<', pos);
      const std::size_t textEnd = lt == string_view::npos ? text_.size() : lt;
      if (inStyle.back()) css_ += text_.substr(pos, textEnd - pos);
      if (lt == string_view::npos) break;
      pos = lt;
      const string_view rest = text_.substr(pos);
      // The longer openings come before the plain "<!" test, which would match them too and could
      // stop at the wrong '>'.
      if (rest.starts_with("<!--")) {
        const std::size_t end = text_.find("-->", pos + 4);
        if (end == string_view::npos) return Unreadable("a comment that does not end", pos);
        pos = end + 3;
      } else if (rest.starts_with("<![CDATA[")) {
        const std::size_t end = text_.find("]]>", pos + 9);
        if (end == string_view::npos) return Unreadable("a CDATA section that does not end", pos);
        if (inStyle.back()) css_ += text_.substr(pos + 9, end - pos - 9);
        pos = end + 3;
      } else if (rest.starts_with("<?")) {
        const std::size_t end = text_.find("?>", pos + 2);
        if (end == string_view::npos) return Unreadable("a processing instruction that does not end", pos);
        pos = end + 2;
      } else if (rest.starts_with("<!")) {
        // A document type, perhaps with an internal subset in brackets.
        std::size_t i = pos + 2;
        // A '>' inside the brackets ends only a nested declaration, so the subset is stepped over
        // until the depth is back to zero.
        int depth = 0;
        for (; i < text_.size(); ++i) {
          if (text_[i] == '[') ++depth;
          else if (text_[i] == ']') --depth;
          else if (text_[i] == '>' && depth <= 0) break;
        }
        if (i >= text_.size()) return Unreadable("a declaration that does not end", pos);
        if (Lower(text_.substr(pos, i - pos)).find("<!entity") != std::string::npos)
          return "it declares entities, and what they expand to cannot be counted before it is parsed";
        pos = i + 1;
      } else if (rest.starts_with("</")) {
        const std::size_t end = text_.find('>', pos);
        if (end == string_view::npos) return Unreadable("an end tag that does not end", pos);
        // End tags are not matched by name, and a surplus one is ignored, which keeps the
        // document's own entry on the stacks.
        if (open.size() > 1) {
          open.pop_back();
          fontSizes.pop_back();
          inStyle.pop_back();
        }
        pos = end + 1;
      } else {
        std::size_t i = pos + 1;
        const std::size_t nameStart = i;
        while (i < text_.size() && !IsSpace(text_[i]) && text_[i] != '/' && text_[i] != '>') ++i;
        const std::string name = Lower(text_.substr(nameStart, i - nameStart));
        if (name.empty()) return Unreadable("a tag without a name", pos);
        if (elements_.size() > bounds_.maxElements) return TooMany();
        // Elements are named by index because emplace_back may move the ones already stored.
        const std::size_t index = elements_.size();
        elements_.emplace_back();
        elements_[open.back()].children.push_back(index);
        double fontSize = fontSizes.back();
        bool selfClosing = false;
        for (;;) {
          while (i < text_.size() && IsSpace(text_[i])) ++i;
          if (i >= text_.size()) return Unreadable("a tag that does not end", pos);
          if (text_[i] == '>') {
            ++i;
            break;
          }
          if (text_[i] == '/') {
            if (i + 1 < text_.size() && text_[i + 1] == '>') {
              selfClosing = true;
              i += 2;
              break;
            }
            return Unreadable("a stray '/' in a tag", i);
          }
          const std::size_t attrStart = i;
          while (i < text_.size() && !IsSpace(text_[i]) && text_[i] != '=' && text_[i] != '>' && text_[i] != '/') ++i;
          const std::string attr = Lower(text_.substr(attrStart, i - attrStart));
          while (i < text_.size() && IsSpace(text_[i])) ++i;
          if (attr.empty() || i >= text_.size() || text_[i] != '=') return Unreadable("an attribute without a value", i);
          ++i;
          while (i < text_.size() && IsSpace(text_[i])) ++i;
          if (i >= text_.size() || (text_[i] != '"' && text_[i] != '\'')) return Unreadable("an unquoted attribute", i);
          const char quote = text_[i++];
          // Only the same kind of quote ends the value, so a '>', a '/' or the other quote inside
          // it does not end the tag.
          const std::size_t valueEnd = text_.find(quote, i);
          if (valueEnd == string_view::npos) return Unreadable("an attribute value that does not end", i);
          const std::string value = Decode(text_.substr(i, valueEnd - i));
          i = valueEnd + 1;
          if (std::string fault = Attribute(index, attr, value, fontSize); !fault.empty()) return fault;
        }
        pos = i;
        if (fontSize > bounds_.maxFontSize) return FontTooLarge(fontSize);
        // A self-closing tag has no end tag to pop it, so it pushes nothing.
        if (!selfClosing) {
          open.push_back(index);
          fontSizes.push_back(fontSize);
          inStyle.push_back(name == "style");
        }
      }
    }
    if (std::string fault = StyleSheet(); !fault.empty()) return fault;
    return Expansion();
  }

 private:
  std::string Unreadable(const char* what, std::size_t at) const {
    return "it cannot be checked: " + std::string(what) + " at byte " + std::to_string(at);
  }
  std::string TooMany() const {
    return "it has more than " + std::to_string(bounds_.maxElements) +
           " elements once its references are expanded";
  }
  std::string FontTooLarge(double size) const {
    return "a font size of " + Number(size) + " (with the sizes it is relative to) is more than the " +
           Number(bounds_.maxFontSize) + " allowed";
  }

  // Records what one attribute adds to the graph and to the font size, and returns a fault or an
  // empty string. fontSize comes in as the size so far and is left unchanged when the value is no
  // size.
  std::string Attribute(std::size_t index, const std::string& attr, const std::string& value, double& fontSize) {
    Element& e = elements_[index];
    if (attr == "id") {
      // emplace keeps the first element when an id occurs twice.
      ids_.emplace(std::string(Trim(value)), index);
    } else if (attr == "href" || attr == "xlink:href") {
      const string_view v = Trim(value);
      // A link that does not start with '#' names no element here and adds nothing to the count.
      if (v.starts_with("#")) e.refs.emplace_back(v.substr(1));
    }
    UrlRefs(value, e.refs);
    bool relative = false;
    if (attr == "font-size") {
      if (auto size = FontSize(value, fontSize, relative)) fontSize = *size;
    } else if (attr == "style") {
      Declarations(value, [&](const std::string& property, string_view v) {
        std::optional<double> size;
        if (property == "font-size") size = FontSize(v, fontSize, relative);
        else if (property == "font") size = ShorthandSize(v, fontSize, relative);
        if (size) fontSize = *size;
      });
    }
    // Checked after each attribute, so a nested element cannot inherit an excessive size. With
    // 10em at each level, 16 grows to 160, 1600, 16000 and then 160000, which the default bound
    // refuses.
    if (!std::isfinite(fontSize) || fontSize > bounds_.maxFontSize) return FontTooLarge(fontSize);
    return {};
  }

  // A rule of a style sheet may apply at every depth of the document, so a
  // relative size above 100 % there compounds without end.
  std::string StyleSheet() const {
    std::string css;
    // Comments out.
    for (std::size_t i = 0; i < css_.size();) {
      if (css_.compare(i, 2, "/*") == 0) {
        const std::size_t end = css_.find("*/", i + 2);
        i = end == std::string::npos ? css_.size() : end + 2;
      } else {
        css += css_[i++];
      }
    }
    std::string fault;
    Declarations(css, [&](const std::string& property, string_view v) {
      if (!fault.empty() || (property != "font-size" && property != "font")) return;
      bool relative = false;
      // With a parent of 1 a relative size comes out as its factor: 80% gives 0.8 and passes,
      // 1.2em gives 1.2 and is refused.
      auto size = property == "font" ? ShorthandSize(v, 1, relative) : FontSize(v, 1, relative);
      if (!size) return;
      if (relative && *size > 1) {
        fault = "its style sheet sets a font size of " + std::string(v) +
                ", larger than the parent's, which compounds at every depth";
      } else if (!relative && (!std::isfinite(*size) || *size > bounds_.maxFontSize)) {
        fault = FontTooLarge(*size);
      }
    });
    return fault;
  }

  // Elements once every reference is expanded, each subtree counted as often
  // as it is drawn; refused as soon as the count passes the bound.
  std::string Expansion() const {
    // A depth-first walk with its own stack, so deep nesting costs heap instead of call stack. An
    // element's total is stored once it is done and added again at each reference: a childless
    // shape counts 1, a use of it 2, a group with two such uses 5.
    const std::size_t n = elements_.size();
    const std::uint64_t bound = bounds_.maxElements;
    // One past the bound is all the sum needs to show; the test keeps the addition from wrapping
    // to zero.
    const std::uint64_t cap = bound == UINT64_MAX ? bound : bound + 1;
    std::vector<std::uint64_t> cost(n, 0);
    std::vector<char> state(n, 0);  // 0 not seen, 1 on the path, 2 done
    struct Frame {
      std::size_t node;
      std::size_t next = 0;  // children first, then references
    };
    std::vector<Frame> path{{0}};
    state[0] = 1;
    // Numbers the edges of an element, children first and then references; n stands for an id that
    // no element has.
    auto target = [&](const Element& e, std::size_t k) -> std::optional<std::size_t> {
      if (k < e.children.size()) return e.children[k];
      auto it = ids_.find(e.refs[k - e.children.size()]);
      if (it == ids_.end()) return n;  // names nothing: costs nothing
      return it->second;
    };
    while (!path.empty()) {
      Frame& f = path.back();
      const Element& e = elements_[f.node];
      if (f.next == e.children.size() + e.refs.size()) {
        // The targets are done by now, so their costs are final; the 1 is the element itself, and
        // the cap stops nested references from multiplying the sum without limit.
        std::uint64_t total = 1;
        for (std::size_t k = 0; k < e.children.size() + e.refs.size(); ++k) {
          const std::size_t t = *target(e, k);
          if (t < n) total = std::min(cap, total + cost[t]);
        }
        cost[f.node] = total;
        state[f.node] = 2;
        path.pop_back();
        if (total >= cap) return TooMany();
        continue;
      }
      // next moves on before push_back, which may relocate the frames and leave f dangling; f is
      // not used after that.
      const std::size_t t = *target(e, f.next++);
      if (t >= n || state[t] == 2) continue;
      // A target still on the path leads back to itself, as with a use inside the group it names,
      // and would expand forever.
      if (state[t] == 1) return "its references form a loop";
      state[t] = 1;
      path.push_back({t});
    }
    return {};
  }

  string_view text_;
  const PictureBounds& bounds_;
  std::vector<Element> elements_;
  std::unordered_map<std::string, std::size_t> ids_;
  std::string css_;
};

}  // namespace

std::string VetPicture(std::span<const std::uint8_t> bytes, const PictureBounds& bounds) {
  // Comes first so that the work of the scan is limited by the file size allowed.
  if (bytes.size() > bounds.maxFileBytes)
    return "the file is " + std::to_string(bytes.size()) + " bytes, more than the " +
           std::to_string(bounds.maxFileBytes) + " allowed";
  const string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Vetter(text, bounds).Run();
}

}  // namespace engine
