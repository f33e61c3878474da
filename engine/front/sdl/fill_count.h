#pragma once
// What a drawn frame filled: the window pixels each layer of the picture wrote,
// the opaque ones apart from the blended (which read what is under them too).
// Where the CPU rasterises, a frame's cost is mostly these pixels, so the
// frame-time report shows them per drawn frame (--frame-stats). Only what the
// painter hands on to the renderer counts: calls the signing found covered, or
// that show nowhere, fill nothing.
#include <array>
#include <cstddef>
#include <string>

#include <SDL.h>

namespace engine {

enum class FillLayer { Sea, World, Badges, Interface, Toasts };

class FillCount {
 public:
  static constexpr std::size_t kLayers = 5;
  struct Pixels {
    double opaque = 0;
    double blended = 0;
    double Total() const { return opaque + blended; }
  };

  void Add(FillLayer layer, double pixels, bool blended) {
    Pixels& p = layers_[std::size_t(layer)];
    (blended ? p.blended : p.opaque) += pixels;
  }
  void Add(const FillCount& other);
  const Pixels& Of(FillLayer layer) const { return layers_[std::size_t(layer)]; }
  double Total() const;
  void Reset() { layers_ = {}; }

  // "sea 0.92 world 0.31 (0.25 blended) ... Mpx, 1.9 windows" for `frames`
  // drawn frames in a window of `windowPixels`.
  std::string Describe(long long frames, double windowPixels) const;

 private:
  std::array<Pixels, kLayers> layers_{};
};

const char* LayerName(FillLayer layer);

// The area of a convex polygon (either winding) inside `clip`.
double ClippedArea(const SDL_FPoint* corners, int count, const SDL_FRect& clip);
double ClippedArea(const SDL_FRect& rect, const SDL_FRect& clip);

}  // namespace engine
