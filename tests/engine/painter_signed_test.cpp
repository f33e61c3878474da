// links: rb_front_sdl
// A frame painted from its signing's calls is the frame painted by asking for
// them again: the same pixels, the same fill counted.
#include "engine/front/sdl/painter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include <SDL.h>

namespace engine {
namespace {

// Compares two ways of painting one frame on a software renderer. The frame is first painted by
// making its calls directly, and its pixels and fill are kept. The surface is then wiped, the same
// calls are made again as a signing, which must leave the surface untouched, and the painter
// paints from what it recorded. Pixels and fill by layer must match the first run.
constexpr int kW = 100, kH = 80;

TEST(PainterSigned, PaintingTheSignedCallsDrawsWhatAskingAgainDraws) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  std::vector<Uint32> texels;
  // The product wraps at 32 bits and the shift leaves 24 of them, so the top byte stays 0x80. With
  // the alpha in that byte, as on little-endian machines, every texel is half see-through and
  // blending matters.
  for (int i = 0; i < 16 * 12; ++i) texels.push_back(0x80000000u | Uint32(i * 2654435761u >> 8));
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 16, 12);
  ASSERT_NE(picture, nullptr) << SDL_GetError();
  SDL_UpdateTexture(picture, nullptr, texels.data(), 16 * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);

  // One of every kind of call, some under a clip, on three layers.
  const auto frame = [&](Painter& p) {
    p.SetLayer(FillLayer::Sea);
    p.Clear({20, 60, 120, 255});
    p.Tiles(picture, {{-3, -2, 16, 12}, {13, -2, 16, 12}});
    p.SetLayer(FillLayer::World);
    p.FillConvex({{10, 10}, {40, 12}, {30, 40}}, {0, 200, 0, 255});
    p.FillBand({{50, 10}, {90, 10}, {90, 50}, {50, 50}}, {{60, 20}, {80, 20}, {80, 40}, {60, 40}}, {200, 0, 0, 160});
    p.Outline({{5, 60}, {40, 70}, {20, 78}}, {255, 255, 0, 200}, 2.5f);
    p.Spots(nullptr, {{{70, 65}, 4, {255, 255, 255, 128}}, {{80, 70}, 3, {0, 0, 0, 200}}});
    const SDL_Rect clip{0, 0, 60, 60};
    p.SetClip(&clip);
    p.SetLayer(FillLayer::Interface);
    p.FillRect({45, 45, 30, 30}, {0, 0, 0, 128});
    const SDL_Rect part{2, 1, 10, 8};
    p.Texture(picture, &part, {20.5f, 30.25f, 25, 20}, {255, 200, 100, 220}, 17);
    p.FillRadial({30, 5, 20, 20}, 0.6f, {255, 255, 255, 255}, picture);
    p.SetClip(nullptr);
    p.Texture(picture, nullptr, {70, 2, 16, 12}, {255, 255, 255, 255});
  };
  const auto pixels = [&] {
    // SDL may hold draw calls back in a batch, so they are flushed before the surface is read.
    SDL_RenderFlush(renderer);
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    return std::vector<Uint32>(p, p + kW * kH);
  };

  Painter painter(renderer);
  painter.BeginPainting();
  EXPECT_FALSE(painter.PaintingSigned()) << "no signing came before";
  frame(painter);
  const std::vector<Uint32> asked = pixels();
  // This has to be a copy, because the next BeginPainting starts the painter's count afresh.
  const FillCount askedFill = painter.Filled();

  // Wiping the first picture makes sure that a later match comes from the replay and not from
  // leftover pixels.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  painter.BeginSigning();
  frame(painter);
  painter.EndSigning();
  EXPECT_EQ(pixels(), std::vector<Uint32>(kW * kH, pixels()[0])) << "the signing draws nothing";
  painter.BeginPainting();
  ASSERT_TRUE(painter.PaintingSigned());
  // The frame's calls are not made again here; the painter draws from those it kept while signing.
  painter.PaintSigned();
  EXPECT_EQ(pixels(), asked);
  for (FillLayer layer : {FillLayer::Sea, FillLayer::World, FillLayer::Interface}) {
    EXPECT_DOUBLE_EQ(painter.Filled().Of(layer).opaque, askedFill.Of(layer).opaque);
    EXPECT_DOUBLE_EQ(painter.Filled().Of(layer).blended, askedFill.Of(layer).blended);
  }

  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace engine
