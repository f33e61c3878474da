#pragma once
// The game's vector pictures as SDL textures, rendered once per size step and
// kept while they are used. Sizes are rounded up to steps an eighth of an
// octave apart (the longer side; the shorter keeps the proportion), so a camera easing its zoom renders a picture a few times, not
// every frame; the texture is then drawn scaled the last bit.
//
// The cache holds at most `budgetBytes` of pixels (four bytes a pixel). A
// picture the library cannot find gives null, and the caller draws a shape.
//
// Rendering a picture takes milliseconds, and it never happens on the frame
// loop: a PictureRenderer thread does it. Two ways to wait for it:
// - live (SetWaitForRenders(false), the window at play): a size not cached is
//   asked for and the frame goes on, drawing the picture from its nearest
//   cached size, or not at all when it has none yet (Starved() says so); the
//   renders come in at the start of a later frame. While the camera eases its
//   zoom the next size step in the way it moves is asked for ahead. The cache
//   then stays within its budget whatever a zoom sweep asks: what comes in
//   makes room by evicting what was drawn longest ago, and a picture has at
//   most one size on order, so a sweep renders at most the sizes it draws.
// - waited (the default: tests, screenshots, the gallery): the frame waits for
//   the renders it asks for, so what it draws does not depend on the machine.
//   A frame renders at most `rendersPerFrame` new sizes of pictures it has
//   some size of already (0: no limit); the others are drawn from their
//   nearest cached size until a later frame renders theirs, and a picture seen
//   for the first time is always rendered. Past the budget the textures drawn
//   longest ago go first, never one drawn this frame.
#include <cstddef>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>

#include <thread>

#include <SDL.h>

#include "engine/media/picture_renderer.h"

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

  // A texture of the picture at least about width × height pixels (live: the
  // nearest size cached, or null while it has none). `opaque`, when given,
  // says whether every pixel of it is opaque (so that it hides all under it);
  // `shape`, when given, gets where one that is not is solid and where clear
  // (null when opaque or unknown).
  SDL_Texture* Get(PictureLibrary& library, const std::string& name, float width, float height,
                   bool* opaque = nullptr, const PictureShape** shape = nullptr);

  void SetWaitForRenders(bool wait) { wait_ = wait; }
  bool WaitsForRenders() const { return wait_; }
  // Live: pictures asked for this frame that had no size at all to draw.
  int Starved() const { return starved_; }
  // Sizes on order with the renderer and not yet taken in.
  std::size_t Ordered() const { return ordered_.size(); }
  // Blocks until every size on order has come in (at most `limitMs`), then
  // takes them in; for tests and tools.
  bool WaitForOrdered(int limitMs);
  // The renderer's thread (the default id before the first render).
  std::thread::id RenderThread() const;
  // The size step a side of `pixels` is rendered at.
  static int StepUp(float pixels);

  // Takes in what the renderer has finished (live); the window calls it before
  // each frame's first look at the pictures, so the frame's two passes (its
  // signature and its painting) see the same ones.
  void BeginFrame();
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
    std::shared_ptr<const PictureShape> shape;
    std::uint64_t lastFrame = 0;
    std::list<Key>::iterator age;
  };
  static Key KeyFor(const std::string& name, float width, float height);
  void Evict();
  // The cached size of the picture nearest to `key`'s, or entries_.end().
  std::map<Key, Entry>::iterator Nearest(const Key& key);
  PictureRenderer& RendererFor(const PictureLibrary& library);
  bool HasOrder(const std::string& name) const;
  void Order(const Key& key, bool ahead);
  // Takes in what the renderer has done.
  void TakeIn();
  // Evicts, drawn longest ago first, until `bytes` more fit; an ahead render
  // pushes out nothing the last frame drew. False when they do not fit.
  bool MakeRoom(std::size_t bytes, bool ahead);
  std::map<Key, Entry>::iterator Insert(const Key& key, const std::shared_ptr<const Texture>& pixels, bool opaque,
                                        std::shared_ptr<const PictureShape> shape);
  SDL_Texture* GetWaited(PictureLibrary& library, const Key& key, bool* opaque, const PictureShape** shape);
  SDL_Texture* GetLive(PictureLibrary& library, const Key& key, float longer, bool* opaque,
                       const PictureShape** shape);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  int rendersPerFrame_;
  std::size_t bytes_ = 0, peak_ = 0, renders_ = 0;
  int rendersThisFrame_ = 0;
  std::uint64_t frame_ = 1;
  std::map<Key, Entry> entries_;
  std::list<Key> ages_;  // least recently drawn first

  bool wait_ = true;
  bool takenIn_ = false;
  int starved_ = 0;
  std::unique_ptr<PictureRenderer> worker_;
  // Sizes on order, each with whether it was asked for ahead of being drawn.
  std::map<Key, bool> ordered_;
  // Per picture: the longer side asked for by the last frame that drew it, and
  // that frame, to tell which way the zoom moves.
  struct Seen {
    float longer = 0;
    std::uint64_t frame = 0;
    int direction = 0;  // +1 zooming in, -1 out
    Key aheadDropped;   // rendered ahead and found no room: not asked again
  };
  // Sizes larger than the whole budget: drawn from a smaller size, never
  // rendered again.
  std::set<Key> refused_;
  std::map<std::string, Seen> seen_;
};

}  // namespace engine
