/*
 * Holds a label's string, size, colour and alignment as plain state; the setters only store, and
 * no layout or drawing happens here.
 */
#pragma once
// A text label drawn inside its element's UiRect.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

// Listed row by row from the top, so Right is 5: row 5 / 3 = 1, column 5 % 3 = 2.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Behaviour {
 public:
  Text() = default;
  explicit Text(std::string text, float fontSize = 24) : text_(std::move(text)), fontSize_(fontSize) {}

  // UTF-8.
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // In canvas units.
  float FontSize() const { return fontSize_; }
  // Zero, negative and NaN sizes all fail the test and become 0.
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : 0; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  TextAlign Alignment() const { return alignment_; }
  void SetAlignment(TextAlign alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  float fontSize_ = 24;
  Color color_ = Color::Black();
  TextAlign alignment_ = TextAlign::Center;
};

}  // namespace engine
