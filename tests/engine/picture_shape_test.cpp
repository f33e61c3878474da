// links: rb_engine_media
// Where a picture is solid and where clear, as the window draws it in pieces:
// every texel a pixel drawn unblended reads must be opaque, and nothing
// left out may have a texel with any colour in a pixel's reach.
#include "engine/media/picture_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/texture.h"

namespace engine {
namespace {

Texture Picture(int w, int h, const std::function<std::uint8_t(int, int)>& alpha) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {std::uint8_t(x * 5), std::uint8_t(y * 3), 90, alpha(x, y)});
  return Texture("test", w, h, std::move(rgba));
}

TEST(PictureShapeTest, SolidSpansReadOnlyOpaqueTexelsAndInkSpansLeaveOutOnlyClearOnes) {
  const struct {
    const char* what;
    int w, h;
    std::function<std::uint8_t(int, int)> alpha;
    float solidShare;  // at least this share of the opaque texels is drawn unblended
  } cases[] = {
      {"a disc with a soft rim", 101, 97,
       [](int x, int y) {
         const float d = std::hypot(float(x) - 50.0f, float(y) - 48.0f);
         return std::uint8_t(d < 40 ? 255 : d < 44 ? 255 * (44 - d) / 4 : 0);
       },
       0.8f},
      {"a card with a hole", 64, 40, [](int x, int y) { return std::uint8_t(x > 20 && x < 30 && y > 10 && y < 20 ? 0 : 255); },
       0.5f},
      {"clear throughout", 30, 20, [](int, int) { return std::uint8_t(0); }, 0},
      {"faint throughout", 30, 20, [](int, int) { return std::uint8_t(100); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Texture picture = Picture(c.w, c.h, c.alpha);
    const PictureShape shape = PictureShape::Of(picture);
    ASSERT_EQ(int(shape.bands.size()), (c.h + PictureShape::kBandRows - 1) / PictureShape::kBandRows);
    long opaque = 0, solid = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) opaque += c.alpha(x, y) == 255;
    int next = 0;
    for (const PictureShape::Band& b : shape.bands) {
      EXPECT_EQ(b.top, next) << "bands follow each other";
      next = b.bottom;
      if (b.solidLeft < b.solidRight) {
        EXPECT_LE(b.inkLeft, b.solidLeft);
        EXPECT_GE(b.inkRight, b.solidRight);
        solid += long(b.solidRight - b.solidLeft) * (b.bottom - b.top);
      }
      // The reach: one texel each side, one row above and below.
      for (int y = std::max(0, b.top - 1); y < std::min(c.h, b.bottom + 1); ++y)
        for (int x = 0; x < c.w; ++x) {
          if (x >= b.solidLeft - 1 && x < b.solidRight + 1 && b.solidLeft < b.solidRight) {
            ASSERT_EQ(c.alpha(x, y), 255) << "solid span reads " << x << "," << y;
          }
          // At the picture's own edges the filter reads nothing beyond.
          if (x < b.inkLeft + (b.inkLeft > 0) || x >= b.inkRight - (b.inkRight < c.w)) {
            ASSERT_EQ(c.alpha(x, y), 0) << "left out at " << x << "," << y << " of band " << b.top;
          }
        }
    }
    EXPECT_EQ(next, c.h);
    EXPECT_GE(double(solid), c.solidShare * double(opaque));
  }
}

}  // namespace
}  // namespace engine
