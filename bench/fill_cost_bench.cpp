// links: rb_front_sdl
// What one full-window fill of each kind the painter draws costs the CPU where
// OpenGL rasterises in software (llvmpipe): a frame is cleared, filled once by
// the kind over all of 1280 × 720, and presented, and the CPU time of the
// whole process (the rasteriser's threads too) per frame is set against a
// frame that is only cleared. The kinds take turns in short rounds, so a
// machine busy with other work weighs on all of them alike. Needs a display:
//   Xvfb :50 -screen 0 1280x720x24 & DISPLAY=:50 taskset -c 0,1 build/bench/fill_cost_bench
// The figures say which way of drawing a picture, the sea or a panel is
// cheapest there; a GPU draws them all for next to nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <sys/resource.h>

#include "engine/front/sdl/painter.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kRounds = 6, kFramesPerRound = 30;

double ProcessCpuSeconds() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// A picture's pixels: opaque in its middle, see-through towards its rim, with
// detail everywhere so no sampler can take a shortcut.
SDL_Texture* MakePicture(SDL_Renderer* renderer, int w, int h, bool opaque,
                         Uint32 format = SDL_PIXELFORMAT_ABGR8888) {
  std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 a = opaque ? 255u : Uint32(40 + (x * 7 + y * 3) % 216);
      const Uint32 r = Uint32(x * 5) & 255u, g = Uint32(y * 3) & 255u, b = Uint32(x + y) & 255u;
      // Straight alpha, as the pictures are kept.
      pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = (a << 24) | (b << 16) | (g << 8) | r;
    }
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t) SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  return t;
}

struct Kind {
  std::string name;
  std::function<void(engine::Painter&)> fill;
  double cpu = 0;
  int frames = 0;
};

void FillCosts(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "4", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError((std::string("no display: ") + SDL_GetError()).c_str());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("fill cost", 0, 0, kW, kH, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    state.SkipWithError((std::string("no OpenGL renderer: ") + SDL_GetError()).c_str());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  const int tile = 308;
  SDL_Texture* sea = MakePicture(renderer, tile, tile, true);
  SDL_SetTextureScaleMode(sea, SDL_ScaleModeNearest);
  SDL_Texture* seeThrough = MakePicture(renderer, kW, kH, false);
  SDL_Texture* solid = MakePicture(renderer, kW, kH, true);
  // A size step up, as the picture cache renders: drawn a little smaller.
  SDL_Texture* larger = MakePicture(renderer, kW * 109 / 100, kH * 109 / 100, false);
  SDL_Texture* seaBgra = MakePicture(renderer, tile, tile, true, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetTextureScaleMode(seaBgra, SDL_ScaleModeNearest);
  SDL_Texture* seaWhole = MakePicture(renderer, kW, kH, true);
  SDL_SetTextureScaleMode(seaWhole, SDL_ScaleModeNearest);
  SDL_Texture* solidBgra = MakePicture(renderer, kW, kH, true, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetTextureScaleMode(solidBgra, SDL_ScaleModeNearest);
  // The same pictures, their texels stored again in the window's order.
  SDL_Texture* solidOrdered = MakePicture(renderer, kW, kH, true);
  SDL_Texture* seeThroughOrdered = MakePicture(renderer, kW, kH, false);
  SDL_Texture* largerOrdered = MakePicture(renderer, kW * 109 / 100, kH * 109 / 100, false);
  for (SDL_Texture* t : {solidOrdered, seeThroughOrdered, largerOrdered, seaWhole}) engine::KeepInWindowOrder(renderer, t);
  SDL_Texture* sea256 = MakePicture(renderer, 256, 256, true);
  SDL_SetTextureScaleMode(sea256, SDL_ScaleModeNearest);
  std::vector<SDL_FRect> tiles256;
  for (int y = -40; y < kH; y += 256)
    for (int x = -17; x < kW; x += 256) tiles256.push_back({float(x), float(y), 256.0f, 256.0f});
  // A mesh of 16-pixel cells with a colour at each corner (no texture).
  std::vector<SDL_Vertex> mesh;
  std::vector<int> meshIndices;
  for (int cy = 0; cy <= kH / 16; ++cy)
    for (int cx = 0; cx <= kW / 16; ++cx)
      mesh.push_back({{float(cx * 16), float(cy * 16)}, {Uint8(40 + cx % 7), Uint8(130 + cy % 5), 196, 255}, {0, 0}});
  const int across = kW / 16 + 1;
  for (int cy = 0; cy < kH / 16; ++cy)
    for (int cx = 0; cx < kW / 16; ++cx) {
      const int a = cy * across + cx;
      for (int k : {a, a + 1, a + across + 1, a, a + across + 1, a + across}) meshIndices.push_back(k);
    }
  // Forty small see-through pictures (the sea's glints at play): one draw each,
  // or all in one.
  SDL_Texture* glint = MakePicture(renderer, 77, 34, false);
  std::vector<SDL_FRect> glints;
  for (int i = 0; i < 40; ++i) glints.push_back({float(i % 8) * 150.3f + 11.7f, float(i / 8) * 140.6f + 9.2f, 70.4f, 31.1f});
  std::vector<SDL_Vertex> glintMesh;
  std::vector<int> glintIndices;
  for (const SDL_FRect& g : glints) {
    const int base = int(glintMesh.size());
    const SDL_Color c{255, 255, 255, 170};
    glintMesh.push_back({{g.x, g.y}, c, {0, 0}});
    glintMesh.push_back({{g.x + g.w, g.y}, c, {1, 0}});
    glintMesh.push_back({{g.x + g.w, g.y + g.h}, c, {1, 1}});
    glintMesh.push_back({{g.x, g.y + g.h}, c, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) glintIndices.push_back(base + k);
  }
  std::vector<SDL_FRect> tiles;
  for (int y = -40; y < kH; y += tile)
    for (int x = -17; x < kW; x += tile) tiles.push_back({float(x), float(y), float(tile), float(tile)});
  const SDL_FRect whole{0, 0, float(kW), float(kH)};
  const SDL_Color white{255, 255, 255, 255};
  auto picture = [&](SDL_Texture* t, SDL_ScaleMode mode, bool opaque, SDL_FRect at = {0, 0, float(kW), float(kH)}) {
    return [=](engine::Painter& p) {
      SDL_SetTextureScaleMode(t, mode);
      p.Texture(t, nullptr, at, white, 0, opaque);
    };
  };
  std::vector<Kind> kinds = {
      {"clear only (the floor)", [](engine::Painter&) {}},
      {"sea tiles: own shader, nearest, unblended", [&](engine::Painter& p) { p.Tiles(sea, tiles); }},
      {"sea tiles, BGRA", [&](engine::Painter& p) { p.Tiles(seaBgra, tiles); }},
      {"sea tiles, 256 px", [&](engine::Painter& p) { p.Tiles(sea256, tiles256); }},
      {"sea as one window-sized quad", [&](engine::Painter& p) { p.Tiles(seaWhole, {whole}); }},
      {"sea as one window-sized quad, BGRA", [&](engine::Painter& p) { p.Tiles(solidBgra, {whole}); }},
      {"shaded mesh of 16 px cells, opaque", [&](engine::Painter&) {
         SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
         SDL_RenderGeometry(renderer, nullptr, mesh.data(), int(mesh.size()), meshIndices.data(), int(meshIndices.size()));
       }},
      // Texel for pixel the painter samples a picture unfiltered, whatever it was set to.
      {"picture opaque, texel for pixel", picture(solid, SDL_ScaleModeLinear, true)},
      {"picture blended, texel for pixel", picture(seeThrough, SDL_ScaleModeLinear, false)},
      {"picture opaque, off the pixel grid, linear",
       picture(solid, SDL_ScaleModeLinear, true, {0.4f, 0.3f, float(kW), float(kH)})},
      {"picture blended, off the pixel grid, linear",
       picture(seeThrough, SDL_ScaleModeLinear, false, {0.4f, 0.3f, float(kW), float(kH)})},
      {"picture blended, a size step down, linear", picture(larger, SDL_ScaleModeLinear, false)},
      {"ordered: picture opaque, texel for pixel", picture(solidOrdered, SDL_ScaleModeLinear, true)},
      {"ordered: picture blended, texel for pixel", picture(seeThroughOrdered, SDL_ScaleModeLinear, false)},
      {"ordered: picture opaque, off the grid, linear",
       picture(solidOrdered, SDL_ScaleModeLinear, true, {0.4f, 0.3f, float(kW), float(kH)})},
      {"ordered: picture blended, off the grid, linear",
       picture(seeThroughOrdered, SDL_ScaleModeLinear, false, {0.4f, 0.3f, float(kW), float(kH)})},
      {"ordered: picture blended, a size step down", picture(largerOrdered, SDL_ScaleModeLinear, false)},
      {"40 small pictures, a draw each", [&](engine::Painter& p) {
         for (const SDL_FRect& g : glints) p.Texture(glint, nullptr, g, {255, 255, 255, 170});
       }},
      {"40 small pictures in one draw", [&](engine::Painter&) {
         SDL_SetTextureBlendMode(glint, SDL_BLENDMODE_BLEND);
         SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
         SDL_RenderGeometry(renderer, glint, glintMesh.data(), int(glintMesh.size()), glintIndices.data(),
                            int(glintIndices.size()));
       }},
      {"rect opaque", [&](engine::Painter& p) { p.FillRect(whole, {30, 60, 90, 255}); }},
      // A level's interface over the sea: two boxes, the level's card and the
      // key legend (against the sea's tiles alone: what four panels cost).
      {"sea tiles + a level's four panels", [&](engine::Painter& p) {
         p.Tiles(sea, tiles);
         p.FillRect({10, 15, 220, 70}, {20, 56, 107, 230});
         p.FillRect({530, 15, 220, 70}, {20, 56, 107, 230});
         p.FillRect({340, 435, 600, 230}, {0, 0, 0, 153});
         p.FillRect({338.5f, 674, 603, 36}, {0, 0, 0, 115});
       }},
      {"rect blended", [&](engine::Painter& p) { p.FillRect(whole, {0, 0, 0, 128}); }},
      {"convex opaque", [&](engine::Painter& p) {
         p.FillConvex({{0, 0}, {float(kW), 0}, {float(kW), float(kH)}, {0, float(kH)}}, {30, 60, 90, 255});
       }},
  };
  for (auto _ : state) {
    engine::Painter painter(renderer);
    for (int round = 0; round < kRounds; ++round)
      for (Kind& kind : kinds) {
        // The frame before the round is not counted: the previous kind's last
        // frame may still be in the rasteriser.
        for (int i = -1; i < kFramesPerRound; ++i) {
          const double before = ProcessCpuSeconds();
          painter.BeginPainting();
          painter.Clear({20, 40, 60, 255});
          kind.fill(painter);
          SDL_RenderPresent(renderer);
          if (i >= 0) {
            kind.cpu += ProcessCpuSeconds() - before;
            ++kind.frames;
          }
        }
      }
  }
  const double floor = kinds[0].cpu / kinds[0].frames;
  std::printf("\nCPU a frame, 1280 x 720, one full-window fill over a clear (presented):\n");
  for (const Kind& k : kinds) {
    const double ms = k.cpu / k.frames * 1e3;
    std::printf("  %-48s %6.2f ms  (fill %+.2f ms)\n", k.name.c_str(), ms, ms - floor * 1e3);
    state.counters[k.name.substr(0, 24)] = ms - floor * 1e3;
  }
  for (SDL_Texture* t : {sea, seaBgra, sea256, seeThrough, solid, larger, glint, solidOrdered, seeThroughOrdered, largerOrdered, seaWhole}) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

BENCHMARK(FillCosts)->Iterations(1)->Unit(benchmark::kMillisecond);
