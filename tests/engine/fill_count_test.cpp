// links: rb_front_sdl
// The pixels a painted frame fills, by layer: what lies off the output or
// outside the clip is not counted, nor what the signing found covered.
#include "engine/front/sdl/fill_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <SDL.h>

#include "engine/front/sdl/painter.h"

namespace engine {
namespace {

// Checks how much of the output drawn shapes really fill. ClippedArea is first tried alone on
// polygons and rectangles against a 100 x 80 clip. A Painter then draws through a software
// renderer onto a surface of the same size, and its fill is read back by layer, split into opaque
// and blended pixels. The last test runs one set of calls twice, signed and then painted, so that
// the painting can leave out what the signing found covered.
TEST(FillCount, AreasAreClippedToTheVisiblePart) {
  const SDL_FRect clip{0, 0, 100, 80};
  struct Case {
    const char* what;
    std::vector<SDL_FPoint> corners;
    double area;
  };
  const Case cases[] = {
      {"a square inside", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, 400},
      {"the same the other way round", {{10, 30}, {30, 30}, {30, 10}, {10, 10}}, 400},
      {"a square half over the right edge", {{90, 10}, {110, 10}, {110, 30}, {90, 30}}, 200},
      {"a triangle over a corner", {{-10, -10}, {30, -10}, {-10, 30}}, 200},
      {"a diamond wholly outside", {{200, 40}, {210, 50}, {200, 60}, {190, 50}}, 0},
      {"a turned square inside", {{50, 20}, {70, 40}, {50, 60}, {30, 40}}, 800},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ClippedArea(c.corners.data(), int(c.corners.size()), clip), c.area, 1e-3) << c.what;
  // Only x 0 to 15 and y 70 to 80 lie inside the clip: 15 x 10 = 150.
  EXPECT_DOUBLE_EQ(ClippedArea(SDL_FRect{-5, 70, 20, 20}, clip), 150);
  // The rectangle starts exactly on the right edge, so touching the clip counts as no area.
  EXPECT_DOUBLE_EQ(ClippedArea(SDL_FRect{100, 0, 20, 20}, clip), 0);
}

class PainterFillTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  // The renderer draws into the surface, so it goes first.
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(PainterFillTest, CountsEachLayerOpaqueAndBlendedWithinTheClip) {
  Painter painter(renderer_);
  painter.BeginPainting();
  painter.SetLayer(FillLayer::Sea);
  painter.Clear({0, 0, 255, 255});
  painter.SetLayer(FillLayer::World);
  painter.FillConvex({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {0, 255, 0, 255});
  painter.FillRect({90, 70, 20, 20}, {255, 0, 0, 128});  // 10 x 10 of it shows
  painter.SetLayer(FillLayer::Interface);
  const SDL_Rect clip{0, 0, 50, 80};
  painter.SetClip(&clip);
  painter.FillRect({40, 0, 20, 10}, {0, 0, 0, 128});  // half inside the clip
  painter.FillRect({60, 0, 20, 10}, {0, 0, 0, 128});  // none
  painter.SetClip(nullptr);

  const FillCount& f = painter.Filled();
  EXPECT_DOUBLE_EQ(f.Of(FillLayer::Sea).opaque, 8000);
  EXPECT_DOUBLE_EQ(f.Of(FillLayer::World).opaque, 1600);
  EXPECT_DOUBLE_EQ(f.Of(FillLayer::World).blended, 100);
  EXPECT_DOUBLE_EQ(f.Of(FillLayer::Interface).blended, 100);
  EXPECT_DOUBLE_EQ(f.Of(FillLayer::Interface).opaque, 0);
  EXPECT_DOUBLE_EQ(f.Total(), 9800);
  // 9800 pixels over the 8000 given here is 1.225, shown as 1.23; the sea's 8000 pixels are 0.008
  // Mpx, shown as 0.01.
  EXPECT_EQ(f.Describe(1, 8000),
            "sea 0.01, world 0.00 (0.00 blended), interface 0.00 (0.00 blended) Mpx, 1.23 windows");

  // A new painting starts from nothing.
  painter.BeginPainting();
  EXPECT_DOUBLE_EQ(painter.Filled().Total(), 0);
}

TEST_F(PainterFillTest, WhatTheSigningFoundCoveredFillsNothing) {
  Painter painter(renderer_);
  // Both passes run this one lambda, so the painting makes the same calls in the same order as the
  // signing. No layer is set, and the fill is expected under World.
  auto frame = [&] {
    painter.FillRect({0, 0, 30, 30}, {255, 0, 0, 255});
    // An opaque rectangle over the whole output: nothing before it shows.
    painter.FillRect({0, 0, 100, 80}, {0, 0, 0, 255});
    painter.FillRect({0, 0, 10, 10}, {255, 255, 255, 128});
  };
  painter.BeginSigning();
  frame();
  painter.EndSigning();
  painter.BeginPainting();
  frame();
  // The covered 30 x 30 square would have made this 8900.
  EXPECT_DOUBLE_EQ(painter.Filled().Of(FillLayer::World).opaque, 8000);
  EXPECT_DOUBLE_EQ(painter.Filled().Of(FillLayer::World).blended, 100);
}

}  // namespace
}  // namespace engine
