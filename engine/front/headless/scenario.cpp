/*
 * Turns scenario text into numbered commands with string arguments, and gives callers the helpers
 * to rejoin arguments, read numbers strictly and quote text in messages. Command names and
 * argument counts are not checked here; each parsed line carries its number and text so that a
 * caller can report it.
 */
#include "engine/front/headless/scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {

std::vector<ScenarioLine> ParseScenario(std::istream& in) {
  std::vector<ScenarioLine> lines;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Without a '#', find returns npos and substr keeps the whole line. A '#' also cuts in the
    // middle of a word, so no argument can contain one.
    std::string code = text.substr(0, text.find('#'));
    std::istringstream words(code);
    ScenarioLine line;
    line.number = number;
    line.text = text;
    if (!(words >> line.command)) continue;
    for (std::string w; words >> w;) line.args.push_back(w);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string JoinArgs(const std::vector<std::string>& args, std::size_t first, std::size_t end) {
  std::string out;
  // The default end is npos, so this clamp is what makes it mean "to the last argument".
  if (end > args.size()) end = args.size();
  for (std::size_t i = first; i < end; ++i) {
    if (!out.empty()) out += ' ';
    out += args[i];
  }
  return out;
}

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12abc" fails the end check. It accepts
  // "inf" and "nan" without setting errno, hence isfinite. `out` is written only on success.
  if (errno || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

std::string ForMessage(std::string_view text, std::size_t maxChars) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const std::size_t shown = std::min(text.size(), maxChars);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The unsigned cast keeps bytes from 0x80 up out of this test, so UTF-8 text passes unchanged,
    // while a newline becomes \x0a.
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Quoted(std::string_view text, std::size_t maxChars) { return "'" + ForMessage(text, maxChars) + "'"; }

}  // namespace engine
