#pragma once
// Decoded pictures (engine/media Texture) uploaded to the renderer once each.
// An upload lives as long as its picture does: when the last owner of a
// Texture lets go, its SDL texture goes at the next EndFrame.
#include <cstdint>
#include <map>
#include <memory>

#include <SDL.h>

#include "engine/media/texture.h"

namespace engine {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Null for an empty picture or when the renderer refuses it.
  SDL_Texture* Get(const std::shared_ptr<const Texture>& texture);
  void EndFrame();
  std::size_t Size() const { return entries_.size(); }
  // Textures made so far. A new one may sit where a freed one was, so whoever
  // compares frames by texture counts a new upload as a change.
  std::uint64_t Uploads() const { return uploads_; }

 private:
  struct Slot {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;
  };
  SDL_Renderer* renderer_;
  std::uint64_t uploads_ = 0;
  std::map<const Texture*, Slot> entries_;
};

}  // namespace engine
