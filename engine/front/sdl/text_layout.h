#pragma once
// Lays out and draws a text in more than one script: each line broken where
// its language breaks (engine/i18n/bidi.h), cut into runs of one direction and
// one font, each run shaped by HarfBuzz through SDL_ttf with its direction and
// script set, and the runs put side by side in the order they are read. SDL_ttf
// has no font fallback, so a run's font is chosen by its script: Arabic from
// Noto Sans Arabic, Japanese from Noto Sans CJK JP (or Droid Sans Fallback), the
// rest from the language's own face.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

enum class Face { Latin, Arabic, Japanese };

// The font files, found at start; a missing Arabic or Japanese one is drawn
// with the Latin face (which then shows what it lacks as boxes).
struct FontFiles {
  std::filesystem::path latin, arabic, japanese;
  long japaneseIndex = 0;  // the face within a font collection (.ttc)
};

// The fonts open at each pixel size.
class FontShelf {
 public:
  explicit FontShelf(FontFiles files) : files_(std::move(files)) {}
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;
  TTF_Font* Get(Face face, int pixelSize);
  const FontFiles& Files() const { return files_; }
  // False when SDL_ttf was built without HarfBuzz: text is then neither
  // joined nor turned right to left.
  bool Shapes();

 private:
  FontFiles files_;
  std::map<std::pair<int, int>, TTF_Font*> open_;
  int shapes_ = -1;
};

struct LaidRun {
  std::string text;  // UTF-8, in reading order
  Face face = Face::Latin;
  bool rightToLeft = false;
  const char* script = "Latn";  // ISO 15924, as HarfBuzz takes it
  int x = 0, width = 0;          // within the line, from its left
};
struct LaidLine {
  std::vector<LaidRun> runs;  // from left to right on screen
  int width = 0;
};
struct TextLayout {
  std::vector<LaidLine> lines;
  int width = 0, height = 0, lineSkip = 0, ascent = 0;
};

// `main`: the face of the language's own letters and of what belongs to no
// script. `rtlBase`: the text reads right to left. Lines wider than
// `wrapWidth` (above 0) break at the last place they may.
TextLayout LayOutText(FontShelf& fonts, const std::string& text, int pixelSize, int wrapWidth, Face main, bool rtlBase);

enum class LineAlign { Left, Center, Right };
// The layout drawn in `colour` (opaque; the caller tints), lines lined up by
// `align`; null for an empty layout.
SDL_Surface* RenderLayout(FontShelf& fonts, const TextLayout& layout, int pixelSize, SDL_Color colour, LineAlign align);

// Whether `text` needs more than the Latin face drawn left to right.
bool NeedsLayout(const std::string& text);

}  // namespace engine
