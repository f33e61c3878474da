/*
 * Fills numbered placeholders and lists those a text uses; both functions take only one digit from
 * 1 to 9 between braces as a placeholder.
 */
#include "engine/i18n/message.h"

#include <algorithm>

namespace engine {

std::string Message::English() const {
  return FillPlaceholders(!plural.empty() && count != 1 ? plural : id, args);
}

std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
        pattern[i + 2] == '}') {
      // {1} stands for args[0]. A value goes straight to the output and is not searched again, so
      // an argument "{2}" stays as it is.
      const std::size_t k = std::size_t(pattern[i + 1] - '1');
      if (k < args.size()) {
        out += args[k];
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::vector<int> PlaceholdersOf(std::string_view pattern) {
  std::vector<int> found;
  for (std::size_t i = 0; i + 2 < pattern.size(); ++i)
    if (pattern[i] == '{' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' && pattern[i + 2] == '}')
      found.push_back(pattern[i + 1] - '0');
  std::sort(found.begin(), found.end());
  // Needs the sorted order, as it drops only equal neighbours.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace engine
