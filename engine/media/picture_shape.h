#pragma once
// Where a picture with see-through parts is solid and where it is clear, in
// bands of rows: the window draws a band's solid middle without blending (on a
// CPU rasteriser a blended picture costs several times an opaque one) and
// skips what is clear. Spans are in texels, [left, right) of each band's rows
// [top, bottom), and already keep the linear filter's reach of one texel into
// the columns and rows beside them: every texel a pixel drawn inside `solid`
// reads is opaque, and every texel read by a pixel outside `ink` is clear.
#include <vector>

namespace engine {

class Texture;

struct PictureShape {
  static constexpr int kBandRows = 8;
  struct Band {
    int top = 0, bottom = 0;
    int inkLeft = 0, inkRight = 0;      // empty (left == right) where the band is clear
    int solidLeft = 0, solidRight = 0;  // empty where it has no solid run
  };
  std::vector<Band> bands;

  static PictureShape Of(const Texture& picture);
};

}  // namespace engine
