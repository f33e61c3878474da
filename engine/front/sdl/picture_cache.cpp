#include "engine/front/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/media/picture_library.h"

namespace engine {

PictureCache::~PictureCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

int PictureCache::StepUp(float pixels) {
  if (!(pixels > 1.0f)) return 1;
  if (pixels >= float(VectorPicture::kMaxSide)) return VectorPicture::kMaxSide;
  // The smallest step that holds it; a step's own size is its own step.
  int k = int(std::floor(std::log2(pixels) * 8.0f)) - 1;
  while (std::ceil(std::exp2(float(k) / 8.0f)) < pixels) ++k;
  return std::clamp(int(std::ceil(std::exp2(float(k) / 8.0f))), 1, VectorPicture::kMaxSide);
}

SDL_Texture* PictureCache::Get(PictureLibrary& library, const std::string& name, float width, float height,
                               bool* opaque) {
  // The longer side sets the step and the shorter follows in proportion, so a
  // picture drawn at one shape and a changing zoom keeps one key per step.
  const float longer = std::max(width, height), shorter = std::min(width, height);
  const int side = StepUp(longer);
  const float ratio = longer > 0 ? std::round(shorter / longer * 256.0f) / 256.0f : 1.0f;
  const int other = std::clamp(int(std::ceil(float(side) * ratio)), 1, side);
  Key key{name, width >= height ? side : other, width >= height ? other : side};
  auto it = entries_.find(key);
  if (it == entries_.end() && rendersPerFrame_ > 0 && rendersThisFrame_ >= rendersPerFrame_) it = Nearest(key);
  if (it == entries_.end()) {
    std::shared_ptr<const Texture> pixels = library.Render(name, std::get<1>(key), std::get<2>(key));
    Entry e;
    if (pixels) {
      ++renders_;
      ++rendersThisFrame_;
      e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->Width(),
                                    pixels->Height());
      if (e.texture) {
        SDL_UpdateTexture(e.texture, nullptr, pixels->Pixels().data(), pixels->Width() * 4);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.bytes = pixels->Pixels().size();
        const auto& rgba = pixels->Pixels();
        e.opaque = true;
        for (std::size_t i = 3; i < rgba.size() && e.opaque; i += 4) e.opaque = rgba[i] == 255;
      }
    }
    e.lastFrame = frame_;
    ages_.push_back(key);
    e.age = std::prev(ages_.end());
    it = entries_.emplace(key, e).first;
    bytes_ += e.bytes;
    Evict();
    peak_ = std::max(peak_, bytes_);
  } else {
    ages_.splice(ages_.end(), ages_, it->second.age);
  }
  it->second.lastFrame = frame_;
  if (opaque) *opaque = it->second.opaque;
  return it->second.texture;
}

std::map<PictureCache::Key, PictureCache::Entry>::iterator PictureCache::Nearest(const Key& key) {
  const auto& [name, width, height] = key;
  auto best = entries_.end();
  int bestGap = 0;
  for (auto it = entries_.lower_bound(Key{name, 0, 0}); it != entries_.end() && std::get<0>(it->first) == name; ++it) {
    if (!it->second.texture) continue;
    const int gap = std::abs(std::get<1>(it->first) - width) + std::abs(std::get<2>(it->first) - height);
    if (best == entries_.end() || gap < bestGap) best = it, bestGap = gap;
  }
  return best;
}

void PictureCache::Evict() {
  while (bytes_ > budget_ && !ages_.empty()) {
    auto it = entries_.find(ages_.front());
    // Everything left was drawn this frame: a frame that needs more than the
    // budget gets it rather than a picture that flickers.
    if (it->second.lastFrame == frame_) break;
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    ages_.pop_front();
    entries_.erase(it);
  }
}

void PictureCache::EndFrame() {
  ++frame_;
  rendersThisFrame_ = 0;
  Evict();
}

}  // namespace engine
