/*
 * Uploads each picture once and hands back the same SDL texture while that picture lives. Entries
 * are keyed by the picture's address and only watch it, so caching does not keep it alive. Get
 * replaces an entry whose picture has changed, and EndFrame frees those whose picture is gone.
 */
#include "engine/front/sdl/texture_cache.h"

#include "engine/front/sdl/gl_tiles.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [key, slot] : entries_) SDL_DestroyTexture(slot.texture);
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
  auto it = entries_.find(texture.get());
  // The same address may be a new picture once the old one is gone.
  if (it != entries_.end() && it->second.source.lock() == texture) return it->second.texture;
  if (it != entries_.end()) {
    SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
  ++uploads_;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     texture->Width(), texture->Height());
  if (t) {
    // The row pitch is four bytes a pixel: 256 for a picture 64 wide.
    SDL_UpdateTexture(t, nullptr, texture->Pixels().data(), texture->Width() * 4);
    KeepInWindowOrder(renderer_, t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  // A null texture is stored too, so a failed creation is not retried while the picture lives.
  entries_[texture.get()] = {texture, t};
  return t;
}

void TextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
