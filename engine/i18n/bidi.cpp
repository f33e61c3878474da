#include "engine/i18n/bidi.h"

#include <algorithm>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + std::size_t(n) > s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += cp;
    i += std::size_t(n);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

CharScript ScriptOfChar(char32_t c) {
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
      (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
    return CharScript::Arabic;
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return CharScript::Hebrew;
  if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x31F0 && c <= 0x31FF))
    return CharScript::Japanese;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
      (c >= 0x1E00 && c <= 0x1EFF))
    return CharScript::Latin;
  return CharScript::Common;
}

bool IsRightToLeftChar(char32_t c) {
  const CharScript s = ScriptOfChar(c);
  if (s == CharScript::Hebrew) return true;
  // Arabic letters, not its digits (U+0660..0669, U+06F0..06F9), which read
  // left to right as numbers do, nor its comma and other neutral marks.
  return s == CharScript::Arabic && !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9) && c != 0x060C &&
         c != 0x066B && c != 0x066C;
}

namespace {

enum class Kind { L, R, Number, Neutral };

Kind KindOf(char32_t c) {
  if (IsRightToLeftChar(c)) return Kind::R;
  if ((c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return Kind::Number;
  const CharScript s = ScriptOfChar(c);
  if (s == CharScript::Latin || s == CharScript::Japanese) {
    // Japanese punctuation and spaces are neutral; its letters are strong.
    if (s == CharScript::Japanese && ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F))) return Kind::Neutral;
    return Kind::L;
  }
  if (c >= 0x0370 && c <= 0x052F) return Kind::L;  // Greek, Cyrillic
  return Kind::Neutral;
}

std::vector<int> Levels(std::u32string_view line, bool rtlBase) {
  const int base = rtlBase ? 1 : 0;
  const std::size_t n = line.size();
  std::vector<Kind> kinds(n);
  for (std::size_t i = 0; i < n; ++i) kinds[i] = KindOf(line[i]);
  // W4: one separator between two digits belongs to the number ("0/1",
  // "03:16", "1,5").
  for (std::size_t i = 1; i + 1 < n; ++i)
    if (kinds[i] == Kind::Neutral && kinds[i - 1] == Kind::Number && kinds[i + 1] == Kind::Number &&
        std::u32string_view(U",./:+-\u060C\u066B\u066C").find(line[i]) != std::u32string_view::npos)
      kinds[i] = Kind::Number;
  // A number's direction for the neutrals around it is that of the letters
  // before it (W2, W7): after Arabic it counts as right to left.
  std::vector<Kind> strong(n);
  Kind last = rtlBase ? Kind::R : Kind::L;
  for (std::size_t i = 0; i < n; ++i) {
    if (kinds[i] == Kind::L || kinds[i] == Kind::R) last = kinds[i];
    strong[i] = kinds[i] == Kind::Number ? (last == Kind::R || rtlBase ? Kind::R : Kind::L) : kinds[i];
  }
  // Neutrals between two of the same direction take it, else the base's (N1, N2).
  std::vector<Kind> resolved = strong;
  for (std::size_t i = 0; i < n;) {
    if (strong[i] != Kind::Neutral) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && strong[j] == Kind::Neutral) ++j;
    const Kind before = i == 0 ? (rtlBase ? Kind::R : Kind::L) : strong[i - 1];
    const Kind after = j == n ? (rtlBase ? Kind::R : Kind::L) : strong[j];
    const Kind k = before == after ? before : (rtlBase ? Kind::R : Kind::L);
    for (std::size_t m = i; m < j; ++m) resolved[m] = k;
    i = j;
  }
  std::vector<int> levels(n, base);
  Kind previous = rtlBase ? Kind::R : Kind::L;  // the last strong letter
  for (std::size_t i = 0; i < n; ++i) {
    if (kinds[i] == Kind::L || kinds[i] == Kind::R) previous = kinds[i];
    if (kinds[i] == Kind::Number)
      // Numbers read left to right, one level above an odd level and two
      // above an even one after Arabic (I1, I2).
      levels[i] = rtlBase ? 2 : previous == Kind::R ? 2 : 0;
    else if (resolved[i] == Kind::R)
      levels[i] = 1;
    else
      levels[i] = rtlBase ? 2 : 0;
  }
  return levels;
}

}  // namespace

std::vector<BidiRun> VisualRuns(std::u32string_view line, bool rtlBase) {
  std::vector<BidiRun> runs;
  const std::vector<int> levels = Levels(line, rtlBase);
  for (std::size_t i = 0; i < line.size();) {
    std::size_t j = i;
    while (j < line.size() && levels[j] == levels[i]) ++j;
    runs.push_back({i, j, levels[i]});
    i = j;
  }
  // L2: from the highest level down to the lowest odd one, reverse every
  // stretch of runs at that level or above.
  int highest = 0, lowestOdd = 99;
  for (const BidiRun& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + long(i), runs.begin() + long(j));
      i = j;
    }
  }
  return runs;
}

std::u32string VisualOrder(std::u32string_view line, bool rtlBase) {
  std::u32string out;
  for (const BidiRun& r : VisualRuns(line, rtlBase)) {
    std::u32string part(line.substr(r.begin, r.end - r.begin));
    if (r.RightToLeft()) std::reverse(part.begin(), part.end());
    out += part;
  }
  return out;
}

bool ReadsRightToLeft(std::u32string_view text, bool rtlLanguage) {
  if (!rtlLanguage) return false;
  for (char32_t c : text)
    if (ScriptOfChar(c) != CharScript::Common) return true;
  return false;
}

bool MayBreakBetween(char32_t before, char32_t after) {
  if (before == U' ' || before == U'\u3000') return after != U' ';
  if (after == U' ') return false;
  const bool cjkBefore = ScriptOfChar(before) == CharScript::Japanese;
  const bool cjkAfter = ScriptOfChar(after) == CharScript::Japanese;
  if (!cjkBefore && !cjkAfter) return false;
  // Kinsoku: what may not begin a line, and what may not end one.
  static constexpr std::u32string_view kNoStart =
      U"、。，．・：；？！ー〜…‥）」』】〕〉》’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ)]}!?,.:;%";
  static constexpr std::u32string_view kNoEnd = U"（「『【〔〈《‘“([{";
  if (kNoStart.find(after) != std::u32string_view::npos) return false;
  if (kNoEnd.find(before) != std::u32string_view::npos) return false;
  // Latin words and numbers inside Japanese stay whole.
  if (!cjkBefore && (ScriptOfChar(before) == CharScript::Latin || (before >= '0' && before <= '9')) && !cjkAfter) return false;
  return true;
}

}  // namespace engine
