#pragma once
// The game's vector pictures as SDL textures, rendered once per size step and
// kept while they are used. Sizes are rounded up to steps an eighth of an
// octave apart (the longer side; the shorter keeps the proportion), so a camera easing its zoom renders a picture a few times, not
// every frame; the texture is then drawn scaled the last bit.
//
// The cache holds at most `budgetBytes` of pixels (four bytes a pixel): past
// that the textures drawn longest ago go first, never one drawn this frame.
// A picture the library cannot find gives null, and the caller draws a shape.
//
// Rendering a picture takes milliseconds, so a frame renders at most
// `rendersPerFrame` new sizes of pictures it has some size of already (0: no
// limit); the others are drawn from their nearest cached size until a later
// frame renders theirs. A camera easing its zoom then never stalls a frame on
// a burst of renders; a picture seen for the first time is always rendered.
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include <SDL.h>

namespace engine {

class PictureLibrary;

class PictureCache {
 public:
  static constexpr std::size_t kDefaultBudget = 40u << 20;
  static constexpr int kDefaultRendersPerFrame = 1;

  explicit PictureCache(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudget,
                        int rendersPerFrame = kDefaultRendersPerFrame)
      : renderer_(renderer), budget_(budgetBytes), rendersPerFrame_(rendersPerFrame) {}
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // A texture of the picture at least about width × height pixels. `opaque`,
  // when given, says whether every pixel of it is opaque (so that it hides all
  // under it).
  SDL_Texture* Get(PictureLibrary& library, const std::string& name, float width, float height,
                   bool* opaque = nullptr);
  // The size step a side of `pixels` is rendered at.
  static int StepUp(float pixels);

  void EndFrame();
  std::size_t Bytes() const { return bytes_; }
  // The most the cache has held at once.
  std::size_t PeakBytes() const { return peak_; }
  std::size_t Count() const { return entries_.size(); }
  std::size_t Renders() const { return renders_; }

 private:
  using Key = std::tuple<std::string, int, int>;
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    bool opaque = false;
    std::uint64_t lastFrame = 0;
    std::list<Key>::iterator age;
  };
  void Evict();
  // The cached size of the picture nearest to `key`'s, or entries_.end().
  std::map<Key, Entry>::iterator Nearest(const Key& key);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  int rendersPerFrame_;
  std::size_t bytes_ = 0, peak_ = 0, renders_ = 0;
  int rendersThisFrame_ = 0;
  std::uint64_t frame_ = 1;
  std::map<Key, Entry> entries_;
  std::list<Key> ages_;  // least recently drawn first
};

}  // namespace engine
