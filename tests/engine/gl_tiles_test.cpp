// links: rb_front_sdl
// The sea's tiles drawn straight through OpenGL, in a real window on a private
// Xvfb display: pixel for pixel the tile, the right way up, and the renderer's
// own drawing afterwards as if nothing had come between.
#include "engine/front/sdl/gl_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/front/sdl/painter.h"
#include "engine/media/picture_shape.h"
#include "engine/media/texture.h"
#include "engine/front/sdl/screenshot.h"
#include "support/window_driver_leaks.h"
#include "support/xvfb_display.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 96;
// Odd sizes and a pattern with no symmetry, so a flip or an off-by-one shows.
constexpr int kTileW = 37, kTileH = 23;

SDL_Color TileAt(int x, int y) {
  return {Uint8(x * 6), Uint8(y * 11), Uint8((x * 7 + y * 3) & 255), 255};
}

class GlTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb_.Available()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow("tiles", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) GTEST_SKIP() << "no OpenGL renderer: " << SDL_GetError();
    std::vector<SDL_Color> pixels;
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) pixels.push_back(TileAt(x, y));
    tile_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kTileW, kTileH);
    ASSERT_NE(tile_, nullptr) << SDL_GetError();
    SDL_UpdateTexture(tile_, nullptr, pixels.data(), kTileW * 4);
    SDL_SetTextureScaleMode(tile_, SDL_ScaleModeNearest);
  }
  void TearDown() override {
    if (tile_) SDL_DestroyTexture(tile_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Tiles edge to edge from (x0, y0) over the whole output.
  static std::vector<SDL_FRect> Sea(int x0, int y0) {
    std::vector<SDL_FRect> rects;
    for (int y = y0; y < kH; y += kTileH)
      for (int x = x0; x < kW; x += kTileW) rects.push_back({float(x), float(y), float(kTileW), float(kTileH)});
    return rects;
  }

  Screenshot Shoot() {
    Screenshot shot;
    std::string error;
    EXPECT_TRUE(ReadScreenshot(renderer_, shot, error)) << error;
    return shot;
  }

  testing_support::XvfbDisplay xvfb_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* tile_ = nullptr;
};

TEST_F(GlTilesTest, TheWindowShowsTheTilePixelForPixelAndTheRendererDrawsOnUndisturbed) {
  GlTiles direct(renderer_);
  ASSERT_TRUE(direct.Ready()) << "the OpenGL renderer should take the direct path";
  // A texture the renderer drew last before the tiles, and draws again after
  // them: it must not believe it still has it bound.
  const SDL_Color red[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
  SDL_Texture* mark = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, 2);
  ASSERT_NE(mark, nullptr) << SDL_GetError();
  SDL_UpdateTexture(mark, nullptr, red, 2 * 4);
  Painter painter(renderer_);
  painter.BeginPainting();
  painter.Clear({0, 0, 0, 255});
  painter.Texture(mark, nullptr, {0, 0, 4, 4}, {255, 255, 255, 255});
  const int x0 = -11, y0 = -5;
  painter.Tiles(tile_, Sea(x0, y0));
  painter.Texture(mark, nullptr, {60, 80, 8, 8}, {255, 255, 255, 255});
  // The renderer's own drawing after the tiles: blending on, a clip, a tint.
  painter.FillRect({0, 0, 40, 40}, {255, 255, 255, 128});
  const SDL_Rect clip{100, 0, 60, 48};
  painter.SetClip(&clip);
  painter.FillRect({80, 0, 80, 96}, {0, 0, 255, 255});
  painter.SetClip(nullptr);
  const Screenshot shot = Shoot();

  auto tile = [&](int x, int y) { return TileAt(((x - x0) % kTileW), ((y - y0) % kTileH)); };
  for (const auto& [x, y] : {std::pair{50, 50}, std::pair{70, 60}, std::pair{kW - 1, kH - 1}, std::pair{90, 10},
                             std::pair{45, 95}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    const SDL_Color want = tile(x, y), got = shot.At(x, y);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
  }
  const SDL_Color marked = shot.At(64, 84);
  EXPECT_EQ(marked.r, 255) << "the renderer binds its own texture again";
  EXPECT_EQ(marked.g, 0);
  SDL_DestroyTexture(mark);
  const SDL_Color blended = shot.At(10, 10), under = tile(10, 10);
  EXPECT_NEAR(blended.r, (under.r + 255) / 2, 2) << "blending is back on after the tiles";
  EXPECT_EQ(shot.At(120, 20).b, 255) << "inside the clip";
  EXPECT_EQ(shot.At(120, 60).b, tile(120, 60).b) << "the clip is honoured after the tiles";
  EXPECT_EQ(shot.At(90, 20).b, tile(90, 20).b) << "left of the clip";
}

TEST_F(GlTilesTest, PreparingDrawsNoPixelAndTheRendererDrawsOnUndisturbed) {
  GlTiles direct(renderer_);
  ASSERT_TRUE(direct.Ready());
  Painter painter(renderer_);
  painter.BeginPainting();
  painter.Clear({20, 40, 60, 255});
  painter.Tiles(tile_, Sea(-3, -2));
  painter.FillRect({10, 10, 30, 20}, {255, 255, 255, 128});
  const Screenshot before = Shoot();
  direct.Prepare();
  const Screenshot after = Shoot();
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  EXPECT_EQ(before.rgba, after.rgba) << "preparing left a mark";
  // Blending and the renderer's own texture binding are as they were.
  painter.FillRect({100, 50, 20, 20}, {255, 0, 0, 128});
  const SDL_Color got = Shoot().At(110, 60), under = before.At(110, 60);
  EXPECT_NEAR(got.r, (under.r + 255) / 2, 2);
  EXPECT_NEAR(got.g, under.g / 2, 2);
}

TEST_F(GlTilesTest, UnderAClipTheTilesFallBackToTheRendererAndStayInside) {
  Painter painter(renderer_);
  painter.BeginPainting();
  painter.Clear({0, 0, 0, 255});
  const SDL_Rect clip{20, 10, 50, 40};
  painter.SetClip(&clip);
  painter.Tiles(tile_, Sea(0, 0));
  painter.SetClip(nullptr);
  const Screenshot shot = Shoot();
  const SDL_Color inside = shot.At(30, 20), want = TileAt(30, 20);
  EXPECT_EQ(inside.r, want.r);
  EXPECT_EQ(inside.g, want.g);
  const SDL_Color outside = shot.At(100, 70);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "nothing drawn outside the clip";
}

// A see-through picture drawn in pieces looks as the renderer's own blended
// copy of it does, scaled, at a place between pixels, tinted and under a clip;
// and the renderer blends as before afterwards.
TEST_F(GlTilesTest, APictureDrawnInPiecesMatchesTheRenderersBlendedCopy) {
  constexpr int kSide = 45;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float d = std::hypot(float(x) - 22.0f, float(y) - 21.0f);
      const std::uint8_t a = d < 17 ? 255 : d < 21 ? std::uint8_t(255 * (21 - d) / 4) : 0;
      rgba.insert(rgba.end(), {std::uint8_t(x * 5), std::uint8_t(200 - y * 4), std::uint8_t(x * y & 255), a});
    }
  const Texture pixels("disc", kSide, kSide, rgba);
  const PictureShape shape = PictureShape::Of(pixels);
  SDL_Texture* disc = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  ASSERT_NE(disc, nullptr) << SDL_GetError();
  SDL_UpdateTexture(disc, nullptr, rgba.data(), kSide * 4);
  SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
  // As the game's pictures are sampled.
  SDL_SetTextureScaleMode(disc, SDL_ScaleModeLinear);

  ASSERT_TRUE(GlTiles(renderer_).DrawShaped(disc, shape, {0, 0, 45, 45}, {255, 255, 255, 255}, nullptr)) << "the direct path is taken";
  const SDL_Rect clip{0, 0, 120, 70};
  auto shoot = [&](const PictureShape* pieces) {
    Painter painter(renderer_);
    painter.BeginPainting();
    painter.Tiles(tile_, Sea(-3, -7));
    painter.SetClip(&clip);
    // Shrunk a little, as a picture a size step up is drawn, and cut by the clip.
    painter.Texture(disc, nullptr, {97.3f, 30.6f, 41.5f, 41.5f}, {255, 255, 255, 255}, 0, false, pieces);
    painter.Texture(disc, nullptr, {10.5f, 8.25f, 41.5f, 41.5f}, {255, 255, 255, 255}, 0, false, pieces);
    // Tinted as a button's face, and see-through as a glow that pulses.
    painter.Texture(disc, nullptr, {55.3f, 40.7f, 45, 45}, {60, 200, 120, 255}, 0, false, pieces);
    painter.Texture(disc, nullptr, {40.2f, 2.1f, 45, 45}, {255, 220, 90, 140}, 0, false, pieces);
    painter.SetClip(nullptr);
    painter.FillRect({30, 20, 20, 20}, {255, 255, 255, 128});
    return Shoot();
  };
  const Screenshot copied = shoot(nullptr), pieced = shoot(&shape);
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const SDL_Color a = copied.At(x, y), b = pieced.At(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      worst = std::max(worst, d);
    }
  EXPECT_LE(worst, 2) << "the pieces differ from the copy by rounding at most";
  const SDL_Color clipped = pieced.At(125, 50), sea = TileAt((125 + 3) % kTileW, (50 + 7) % kTileH);
  EXPECT_EQ(clipped.r, sea.r) << "nothing past the clip";
  EXPECT_EQ(clipped.g, sea.g);
  SDL_DestroyTexture(disc);
}

// A picture drawn texel for pixel on the pixel grid is sampled without
// filtering, the same pixels as the filtered copy; drawn scaled just before in
// the same frame, that copy is still filtered.
TEST_F(GlTilesTest, APictureDrawnTexelForPixelIsSampledUnfilteredToTheSamePixels) {
  constexpr int kSide = 21;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      rgba.insert(rgba.end(), {std::uint8_t(x * 12), std::uint8_t(255 - y * 11), std::uint8_t((x * 7 + y * 13) & 255),
                               std::uint8_t(x < 3 ? 0 : 90 + y * 7)});
  SDL_Texture* picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  SDL_UpdateTexture(picture, nullptr, rgba.data(), kSide * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
  const SDL_FRect unscaled{30, 12, kSide, kSide}, scaled{70.5f, 20.25f, kSide * 1.7f, kSide * 1.3f};

  // The renderer's own filtered copies, one after the other.
  SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(renderer_, 10, 20, 30, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyF(renderer_, picture, nullptr, &scaled);
  SDL_RenderCopyF(renderer_, picture, nullptr, &unscaled);
  const Screenshot filtered = Shoot();

  Painter painter(renderer_);
  painter.BeginPainting();
  painter.Clear({10, 20, 30, 255});
  painter.Texture(picture, nullptr, scaled, {255, 255, 255, 255});
  painter.Texture(picture, nullptr, unscaled, {255, 255, 255, 255});
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(picture, &mode);
  EXPECT_EQ(mode, SDL_ScaleModeNearest) << "texel for pixel, the picture is not filtered";
  const Screenshot painted = Shoot();

  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const SDL_Color a = filtered.At(x, y), b = painted.At(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_EQ(worst, 0) << "the unfiltered picture, and the filtered one after it, as the renderer draws them";
  SDL_DestroyTexture(picture);
}

}  // namespace
}  // namespace engine
