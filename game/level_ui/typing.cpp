#include "game/level_ui/typing.h"

#include <optional>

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
  // The whole text is held from the first character on and shown in part, so
  // a translation is typed out in step with the English.
  std::optional<std::string> before;
  int shown = 0;
  for (const std::string& character : SplitCharacters(text)) {
    (void)character;
    ++shown;
    if (engine::Text* t = target()) {
      if (!before) before = t->GetText();
      t->SetText(*before + text);
      t->Reveal(engine::CodePointCount(*before) + shown);
    }
    co_await engine::WaitForSeconds{interval};
  }
}

}  // namespace game
