/*
 * Keeps a label's stored English in step with its message and works out what the player reads.
 * Reveal shortens only the stored English; ShownText translates the whole message, then cuts the
 * translation by the same share.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/i18n/translator.h"

namespace engine {

int CodePointCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string FirstCodePoints(const std::string& s, int count) {
  if (count <= 0) return "";
  int seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Stops at the lead byte after the last wanted code point, so no multi-byte sequence is split.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == count) return s.substr(0, i);
  }
  return s;
}

void Text::SetMessage(Message message) {
  // Taken first, because the move below empties `message`.
  const std::string english = message.English();
  message_ = std::move(message);
  revealed_ = -1;
  text_ = english;
}

void Text::Reveal(int characters) {
  revealed_ = characters < 0 ? -1 : characters;
  const std::string full = message_ ? message_->English() : text_;
  if (!message_) {
    // A plain text keeps its whole self as the message it shows part of.
    Message m;
    m.id = full;
    message_ = std::move(m);
  }
  text_ = revealed_ < 0 ? full : FirstCodePoints(full, revealed_);
}

std::string ShownText(const Text& text, const Translator* translator) {
  if (!translator || translator->Language().code == kEnglish || text.Verbatim()) return text.GetText();
  const std::optional<Message>& m = text.GetMessage();
  if (!m) return translator->Translate(text.GetText());
  std::string full = translator->Translate(*m);
  if (text.Revealed() < 0) return full;
  const int english = CodePointCount(m->English());
  if (english <= 0) return "";
  // With 5 of 10 English code points revealed, a translation of 14 shows 7.
  const int shown = int(std::lround(double(CodePointCount(full)) * text.Revealed() / english));
  return FirstCodePoints(full, shown);
}

}  // namespace engine
