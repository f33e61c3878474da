#pragma once
// Text drawn with SDL_ttf, one texture per distinct (text, size, colour, wrap
// width, alignment); the colour's alpha is the drawer's to apply, as a tint. Interface texts change rarely, so each string is rasterised once and
// reused; entries unused for a few seconds of frames are dropped, which keeps a
// ticking timer or a text typed out letter by letter from piling up textures.
#include <filesystem>
#include <cstdint>
#include <map>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/front/sdl/text_layout.h"
#include "engine/i18n/message.h"

namespace engine {

class Translator;

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  static constexpr int kKeepFrames = 180;

  // `folders`: where the Arabic and Japanese fonts are looked for, the first
  // time a text needs one.
  TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, std::vector<std::filesystem::path> folders = {});
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False with Error() when SDL_ttf cannot start or read the font file.
  bool Open();
  const std::string& Error() const { return error_; }

  enum class Align { Left, Center, Right };

  // The texture for `text` at `pixelSize`. Lines longer than `wrapWidth` pixels
  // (when above 0) wrap, and wrapped lines line up by `align`. An empty text,
  // or one the font cannot render, gives a null texture.
  Entry Get(const std::string& text, int pixelSize, SDL_Color colour, int wrapWidth = 0,
            Align align = Align::Center);
  // Width and height `text` would take, without making a texture.
  SDL_Point Measure(const std::string& text, int pixelSize);
  // Width and height of what Get would give.
  SDL_Point Extent(const std::string& text, int pixelSize, int wrapWidth = 0);
  // The largest size from `pixelSize` down to `floorPixels` at which `text`,
  // wrapped to `box`'s width, fits inside `box`: as Get draws it, measured.
  // `floorPixels` when even that does not fit.
  int FittingSize(const std::string& text, int pixelSize, int floorPixels, SDL_Point box);
  // Whether `text` at `pixelSize` fits `box` as FittingSize means it: no line
  // wider than the box, and the lines no taller than it, though a single line
  // may be (it is centred on its box).
  bool Fits(const std::string& text, int pixelSize, SDL_Point box);
  int LineHeight(const std::string& text, int pixelSize);

  // The translator's language, its face and its direction; each frame.
  void FollowLanguage(const Translator* translator);
  // The language's face and direction; set each frame with the translator.
  void SetScript(Face main, bool rightToLeft);
  bool RightToLeft() const { return rtl_; }
  // The fonts of other scripts, as found (for the shaping test).
  FontShelf& Shelf();

  // The language texts are drawn in (none: as they stand); set each frame.
  void SetTranslator(const Translator* translator) { translator_ = translator; }
  const Translator* GetTranslator() const { return translator_; }
  // `english` as the player reads it.
  std::string Translate(const std::string& english) const;
  std::string Translate(const Message& message) const;

  // Ages the entries; call once per drawn frame.
  void EndFrame();
  std::size_t Size() const { return entries_.size(); }
  // Textures made so far. A new one may sit where a freed one was, so whoever
  // compares frames by texture counts a new upload as a change.
  std::uint64_t Uploads() const { return uploads_; }

 private:
  using Key = std::tuple<std::string, int, Uint32, int, int, int>;
  struct Slot {
    Entry entry;
    long lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize);
  bool UsesLayout(const std::string& text) const;
  SDL_Surface* Render(const std::string& text, int pixelSize, SDL_Color colour, int wrapWidth, Align align);

  SDL_Renderer* renderer_;
  const Translator* translator_ = nullptr;
  std::uint64_t uploads_ = 0;
  std::filesystem::path fontFile_;
  std::string error_;
  bool ttfStarted_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Slot> entries_;
  std::vector<std::filesystem::path> folders_;
  std::unique_ptr<FontShelf> shelf_;
  Face main_ = Face::Latin;
  bool rtl_ = false;
  std::map<std::tuple<std::string, int, int, int, int, int>, int> fitted_;
  long frame_ = 0;
};

}  // namespace engine
