#include "engine/front/sdl/text_cache.h"

#include <algorithm>

#include "engine/i18n/translator.h"

namespace engine {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.entry.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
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

TextCache::Entry TextCache::Get(const std::string& text, int pixelSize, SDL_Color c, int wrapWidth,
                               Align align) {
  if (text.empty()) return {};
  const Uint32 rgb = Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  Key key{text, pixelSize, rgb, std::max(wrapWidth, 0), int(align)};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.entry;
  }
  TTF_Font* font = Font(pixelSize);
  // Text that fits on one line needs no wrapping, so its texture is only as
  // wide as the text.
  if (wrapWidth > 0 && font && text.find('\n') == std::string::npos) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= wrapWidth) wrapWidth = 0;
  }
  Slot slot;
  slot.lastUsed = frame_;
  if (font) {
    SDL_Color opaque{c.r, c.g, c.b, 255};
    if (wrapWidth > 0)
      TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), opaque, Uint32(wrapWidth))
                               : TTF_RenderUTF8_Blended(font, text.c_str(), opaque);
    if (surface) {
      ++uploads_;
      slot.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      slot.entry.width = surface->w;
      slot.entry.height = surface->h;
      SDL_FreeSurface(surface);
      if (slot.entry.texture) SDL_SetTextureBlendMode(slot.entry.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // A failure is cached too, so a text the font cannot render costs once.
  return entries_.emplace(std::move(key), slot).first->second.entry;
}

SDL_Point TextCache::Measure(const std::string& text, int pixelSize) {
  SDL_Point size{0, 0};
  if (TTF_Font* font = Font(pixelSize); font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &size.x, &size.y);
  return size;
}

std::string TextCache::Translate(const std::string& english) const {
  return translator_ ? translator_->Translate(english) : english;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.entry.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
