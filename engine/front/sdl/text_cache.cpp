/*
 * Turns strings into textures and tells how large they will be, rasterising on a miss and reusing
 * the result after that. Get keys an entry by the text, its style and the current face and
 * direction; on a miss Render makes a surface, which Get uploads. Drawing and fitting choose by
 * one shared test between plain SDL_ttf and the run layout, so sizes agree with what is drawn.
 * Open comes before any text, the language before the texts it governs, and EndFrame after them to
 * age the entries.
 */
#include "engine/front/sdl/text_cache.h"

#include <algorithm>

#include "engine/front/sdl/font_finder.h"
#include "engine/front/sdl/gl_tiles.h"
#include "engine/i18n/bidi.h"
#include "engine/i18n/translator.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, std::vector<std::filesystem::path> folders)
    : renderer_(renderer), fontFile_(std::move(fontFile)), folders_(std::move(folders)) {}

// The shelf is reset by hand because members are destroyed only after this body, and its fonts
// must close before TTF_Quit. The textures belong to the renderer, so the cache has to go before
// it.
TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  shelf_.reset();
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open() {
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return false;
    }
    ttfStarted_ = true;
  }
  // Opening one size now turns an unreadable file into an error at start-up
  // rather than blank text later.
  if (!Font(16)) return false;
  return true;
}

TTF_Font* TextCache::Font(int pixelSize) {
  // Clamping before the lookup lets sizes 1 and 4 share one open font.
  pixelSize = std::clamp(pixelSize, 4, 256);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  if (!font) {
    error_ = "cannot read font " + fontFile_.string() + ": " + TTF_GetError();
    return nullptr;
  }
  fonts_[pixelSize] = font;
  return font;
}

FontShelf& TextCache::Shelf() {
  if (!shelf_) {
    FontFiles files;
    files.latin = fontFile_;
    std::string unused;
    std::vector<std::filesystem::path> folders = folders_;
    // Folders given to the constructor replace the standard search rather than add to it.
    if (folders.empty()) folders = FontSearchFolders();
    files.arabic = FindFont("NotoSansArabic-Regular.ttf", folders, unused);
    // Noto's collection holds the Japanese face first; Droid's fallback font
    // draws Han characters in their Chinese forms, so it is only the second choice.
    files.japanese = FindFont("NotoSansCJK-Regular.ttc", folders, unused);
    if (files.japanese.empty()) files.japanese = FindFont("DroidSansFallbackFull.ttf", folders, unused);
    shelf_ = std::make_unique<FontShelf>(files);
  }
  return *shelf_;
}

void TextCache::FollowLanguage(const Translator* translator) {
  SetTranslator(translator);
  // Without a translator the first listed language decides face and direction.
  const LanguageInfo& language = translator ? translator->Language() : Languages().front();
  SetScript(language.script == Script::Arabic     ? Face::Arabic
            : language.script == Script::Japanese ? Face::Japanese
                                                  : Face::Latin,
            language.rightToLeft);
}

void TextCache::SetScript(Face main, bool rightToLeft) {
  main_ = main;
  rtl_ = rightToLeft;
}


// In a language with another main face or right-to-left reading, even plain ASCII takes the layout
// path. Render, Extent, LineHeight and Fits must all ask here, or a text would be measured one way
// and drawn another.
bool TextCache::UsesLayout(const std::string& text) const {
  return rtl_ || main_ != Face::Latin || NeedsLayout(text);
}

SDL_Surface* TextCache::Render(const std::string& text, int pixelSize, SDL_Color c, int wrapWidth, Align align) {
  const SDL_Color opaque{c.r, c.g, c.b, 255};
  if (UsesLayout(text)) {
    FontShelf& shelf = Shelf();
    const TextLayout layout =
        LayOutText(shelf, text, std::clamp(pixelSize, 4, 256), wrapWidth, main_, ReadsRightToLeft(DecodeUtf8(text), rtl_));
    return RenderLayout(shelf, layout, std::clamp(pixelSize, 4, 256), opaque,
                        align == Align::Left ? LineAlign::Left : align == Align::Right ? LineAlign::Right : LineAlign::Center);
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  // Text that fits on one line needs no wrapping, so its texture is only as
  // wide as the text.
  if (wrapWidth > 0 && text.find('\n') == std::string::npos) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= wrapWidth) wrapWidth = 0;
  }
  // The alignment is a setting of the font, which texts of the same size share, so it is set again
  // before each wrapped drawing.
  if (wrapWidth > 0)
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  return wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), opaque, Uint32(wrapWidth))
                       : TTF_RenderUTF8_Blended(font, text.c_str(), opaque);
}

// The cache keeps ownership of the texture it returns. Callers should ask again each frame, as
// EndFrame may destroy one that was not asked for lately.
TextCache::Entry TextCache::Get(const std::string& text, int pixelSize, SDL_Color c, int wrapWidth,
                               Align align) {
  if (text.empty()) return {};
  // Orange {255, 128, 0} becomes 0xFF8000. Alpha stays out of the key, so a fading text keeps one
  // texture.
  const Uint32 rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  // Latin left to right gives 0, Arabic right to left 3, Japanese left to right 4. The same string
  // thus gets a fresh entry when the language changes its look.
  const int script = int(main_) * 2 + (rtl_ ? 1 : 0);
  Key key{text, pixelSize, rgb, std::max(wrapWidth, 0), int(align), script};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.entry;
  }
  Slot slot;
  slot.lastUsed = frame_;
  if (SDL_Surface* surface = Render(text, pixelSize, c, wrapWidth, align)) {
    ++uploads_;
    slot.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    slot.entry.width = surface->w;
    slot.entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (slot.entry.texture) SDL_SetTextureBlendMode(slot.entry.texture, SDL_BLENDMODE_BLEND);
    KeepInWindowOrder(renderer_, slot.entry.texture);
  }
  // A failure is cached too, so a text the font cannot render costs once.
  return entries_.emplace(std::move(key), slot).first->second.entry;
}

SDL_Point TextCache::Extent(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty()) return {0, 0};
  SDL_Point size{0, 0};
  if (UsesLayout(text)) {
    const TextLayout layout =
        LayOutText(Shelf(), text, std::clamp(pixelSize, 4, 256), wrapWidth, main_, ReadsRightToLeft(DecodeUtf8(text), rtl_));
    return {layout.width, layout.height};
  }
  if (TTF_Font* font = Font(pixelSize); font && text.find('\n') == std::string::npos) {
    // One line that fits is as wide as it measures; no need to draw it.
    if (TTF_SizeUTF8(font, text.c_str(), &size.x, &size.y) == 0 && (wrapWidth <= 0 || size.x <= wrapWidth)) return size;
  }
  // What is left has line breaks or must wrap, so it is drawn to a surface just for its size and
  // no texture is made.
  if (SDL_Surface* s = Render(text, pixelSize, {255, 255, 255, 255}, wrapWidth, Align::Left)) {
    size = {s->w, s->h};
    SDL_FreeSurface(s);
  }
  return size;
}

int TextCache::LineHeight(const std::string& text, int pixelSize) {
  // A lone "x" is enough to get the line skip of the main face and of the face Latin letters use,
  // without laying out the whole text.
  if (UsesLayout(text)) return LayOutText(Shelf(), "x", std::clamp(pixelSize, 4, 256), 0, main_, rtl_).lineSkip;
  TTF_Font* font = Font(pixelSize);
  return font ? TTF_FontLineSkip(font) : 0;
}

bool TextCache::Fits(const std::string& text, int pixelSize, SDL_Point box) {
  const SDL_Point e = Extent(text, pixelSize, box.x);
  // One line may stand taller than a low box (it is centred on it); lines
  // that wrap must all fit inside.
  if (e.x > box.x || (e.y > box.y && e.y > LineHeight(text, pixelSize))) return false;
  // SDL_ttf breaks a word too long for the line inside it ("Einstellung-en"):
  // every word must fit whole. (The own layout never breaks inside a word.)
  if (!UsesLayout(text))
    if (TTF_Font* font = Font(pixelSize))
      for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        int w = 0, h = 0;
        // Neighbouring separators give an empty word, which is skipped.
        if (end > start && TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0 && w > box.x)
          return false;
        start = end + 1;
      }
  return true;
}

int TextCache::FittingSize(const std::string& text, int pixelSize, int floorPixels, SDL_Point box) {
  // A floor above the wanted size is lowered to it, so the result never exceeds `pixelSize`.
  floorPixels = std::min(floorPixels, pixelSize);
  const auto key = std::make_tuple(text, pixelSize, floorPixels, box.x, box.y, int(main_) * 2 + (rtl_ ? 1 : 0));
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  int size = pixelSize;
  while (size > floorPixels) {
    if (Fits(text, size, box)) break;
    // From 20 the sizes tried are 18, 16, 14, 12 and so on. Truncation makes each positive size
    // shrink by at least one, so the loop ends; the floor itself is returned without a test.
    size = std::max(floorPixels, int(size * 0.92f));
  }
  // Dropping everything bounds the memory without tracking ages; a lost size is simply worked out
  // again.
  if (fitted_.size() > 4000) fitted_.clear();
  fitted_.emplace(key, size);
  return size;
}

SDL_Point TextCache::Measure(const std::string& text, int pixelSize) {
  SDL_Point size{0, 0};
  // Measures one unwrapped line in the font file given at construction; Extent is the one that
  // follows Get's choice of path.
  if (TTF_Font* font = Font(pixelSize); font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &size.x, &size.y);
  return size;
}

std::string TextCache::Translate(const std::string& english) const {
  return translator_ ? translator_->Translate(english) : english;
}

std::string TextCache::Translate(const Message& message) const {
  // An empty id means no message, and gives an empty string with or without a translator.
  if (message.id.empty()) return "";
  return translator_ ? translator_->Translate(message) : message.English();
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 survives while the counter is at most 190 and goes when it
    // reaches 191.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.entry.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
