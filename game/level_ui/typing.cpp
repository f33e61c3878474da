/*
 * Splits a text into whole UTF-8 characters and appends them to a label one by one from a routine.
 */
#include "game/level_ui/typing.h"

namespace game {

std::vector<std::string> SplitCharacters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // Starting at 1 guarantees progress even on a stray continuation byte; the bytes C3 A9 give 2.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

engine::Routine<> TypeText(std::function<engine::Text*()> target, std::string text, double interval) {
  for (const std::string& character : SplitCharacters(text)) {
    if (engine::Text* t = target()) t->SetText(t->GetText() + character);
    co_await engine::WaitForSeconds{interval};
  }
}

}  // namespace game
