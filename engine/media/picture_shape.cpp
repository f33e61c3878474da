/*
 * Scans a picture's alpha channel in bands of rows and reduces each band to one span that holds
 * its ink and one span that is fully opaque. Both are found from per-column flags gathered over
 * the band and its neighbouring rows, then adjusted by one column for the filter.
 */
#include "engine/media/picture_shape.h"

#include <algorithm>
#include <cstdint>

#include "engine/media/texture.h"

namespace engine {

PictureShape PictureShape::Of(const Texture& picture) {
  PictureShape shape;
  const int w = picture.Width(), h = picture.Height();
  const std::vector<std::uint8_t>& rgba = picture.Pixels();
  if (w <= 0 || h <= 0 || rgba.size() < std::size_t(w) * std::size_t(h) * 4) return shape;
  std::vector<bool> ink(static_cast<std::size_t>(w)), solid(static_cast<std::size_t>(w));
  for (int top = 0; top < h; top += kBandRows) {
    Band band;
    band.top = top;
    band.bottom = std::min(h, top + kBandRows);
    // The rows a pixel of the band may read: its own and one each side.
    const int from = std::max(0, top - 1), to = std::min(h, band.bottom + 1);
    // ink starts false and any visible texel sets it; solid starts true and any texel below 255
    // clears it, so both must be reset for each band.
    std::fill(ink.begin(), ink.end(), false);
    std::fill(solid.begin(), solid.end(), true);
    for (int y = from; y < to; ++y) {
      const std::uint8_t* row = rgba.data() + std::size_t(y) * std::size_t(w) * 4;
      for (int x = 0; x < w; ++x) {
        const std::uint8_t a = row[std::size_t(x) * 4 + 3];
        if (a != 0) ink[std::size_t(x)] = true;
        if (a != 255) solid[std::size_t(x)] = false;
      }
    }
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
      if (ink[std::size_t(x)]) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) {
      band.inkLeft = std::max(0, first - 1);
      band.inkRight = std::min(w, last + 2);
    }
    // The longest solid run, less the filter's reach at each end.
    int bestLeft = 0, bestRight = 0;
    for (int x = 0; x < w;) {
      if (!solid[std::size_t(x)]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < w && solid[std::size_t(end)]) ++end;
      if (end - x > bestRight - bestLeft) bestLeft = x, bestRight = end;
      x = end;
    }
    // Dropping a column at each end needs a run of at least three: columns 2 to 6 give [2, 7),
    // stored as [3, 6).
    if (bestRight - bestLeft > 2) {
      band.solidLeft = bestLeft + 1;
      band.solidRight = bestRight - 1;
    }
    // Clear bands are kept too, so the list covers every row in order.
    shape.bands.push_back(band);
  }
  return shape;
}

}  // namespace engine
