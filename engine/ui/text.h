#pragma once
// A text label drawn inside its element's UiRect.
//
// What it holds is English: GetText() is what the object's state reports and
// what the game's logic reads. The window translates it as it draws
// (engine/i18n/translator.h): a plain text by its English text, one set with
// SetMessage by the message's msgid, filling the message's values in.
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/i18n/message.h"

namespace engine {

class Translator;

// Listed row by row from the top, so Right is 5: row 5 / 3 = 1, column 5 % 3 = 2.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Behaviour {
 public:
  Text() = default;
  explicit Text(std::string text, float fontSize = 24) : text_(std::move(text)), fontSize_(fontSize) {}

  // UTF-8, English.
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    message_.reset();
    revealed_ = -1;
  }
  // A text made of a message: GetText() is its English form.
  void SetMessage(Message message);
  const std::optional<Message>& GetMessage() const { return message_; }
  // Only the first `characters` code points of the text show (a text typed
  // out); a translation shows the same share of its own. Below 0: all.
  void Reveal(int characters);
  int Revealed() const { return revealed_; }

  // Shown as it stands in every language: a name in its own language.
  void SetVerbatim(bool verbatim) { verbatim_ = verbatim; }
  bool Verbatim() const { return verbatim_; }

  // In canvas units.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : 0; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  std::optional<Message> message_;
  int revealed_ = -1;
  bool verbatim_ = false;
  float fontSize_ = 24;
  Color color_ = Color::Black();
  TextAlign alignment_ = TextAlign::Center;
};

// What the player reads: `text` in the translator's language (as it stands
// without one).
std::string ShownText(const Text& text, const Translator* translator);
// The first `count` code points of UTF-8 `s`, and how many it has.
std::string FirstCodePoints(const std::string& s, int count);
int CodePointCount(const std::string& s);

}  // namespace engine
