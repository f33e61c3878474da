#pragma once
// Text direction and script, as far as the game's texts need them: one line of
// mixed Arabic, Latin names and numbers put in the order it is read, and the
// places a line may break (between words, and in Japanese between most
// characters). Not the whole Unicode bidirectional algorithm: no embeddings,
// isolates or overrides (the catalogues use none); strong letters, numbers and
// neutrals are resolved as its W and N rules do for these.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

enum class CharScript { Common, Latin, Arabic, Hebrew, Japanese };
CharScript ScriptOfChar(char32_t c);
bool IsRightToLeftChar(char32_t c);  // Arabic and Hebrew letters

struct BidiRun {
  std::size_t begin = 0, end = 0;  // code points of the line, in reading order
  int level = 0;                   // odd: drawn right to left
  bool RightToLeft() const { return level % 2 == 1; }
};

// The line's runs of one level, in the order they stand on screen from left
// to right. `rtlBase`: the paragraph reads right to left (an Arabic text).
std::vector<BidiRun> VisualRuns(std::u32string_view line, bool rtlBase);
// The line's code points in screen order (each right-to-left run reversed):
// what a reader sees from left to right.
std::u32string VisualOrder(std::u32string_view line, bool rtlBase);

// Whether a text in a right-to-left language (`rtlLanguage`) reads right to
// left as a whole: only where it holds a letter. Signs and numbers alone
// ("<", "+1", "-3.13", "04:53") stand as written, as a number does in
// any language: read right to left, "+1" would show as "1+".
bool ReadsRightToLeft(std::u32string_view text, bool rtlLanguage);

// Whether a line may break between `before` and `after`: after a space; and
// between two Japanese characters unless `after` may not begin a line (small
// kana, closing brackets and marks, 。、ー) or `before` may not end one
// (opening brackets).
bool MayBreakBetween(char32_t before, char32_t after);

}  // namespace engine
