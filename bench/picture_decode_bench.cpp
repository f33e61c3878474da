// links: rb_game_promo
// The largest icon the game accepts, 1024 x 1024. Its decode runs on the picture
// worker's thread, so it costs no frame; what the frame loop still pays is
// turning the decoded picture into the sprite on show, which must stay well
// under a 16 ms frame (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/media/picture_decoder.h"
#include "game/promo/self_cross_promo_utils.h"
#include "tests/support/png_bytes.h"

namespace {

constexpr int kSide = game::SelfCrossPromoUtils::ICON_MAX_SIZE;

// Gradients with a little noise: a hard picture to compress that still fits the
// 1 MB an icon file may have.
testing_support::PngData LargestIcon() {
  testing_support::PngParts parts{kSide, kSide, 8, 6, 0, {}, {}};
  std::uint32_t noise = 12345;
  for (int y = 0; y < kSide; ++y) {
    parts.scanlines.push_back(0);
    for (int x = 0; x < kSide; ++x) {
      noise = noise * 1103515245u + 12345u;
      parts.scanlines.insert(parts.scanlines.end(),
                             {std::uint8_t(x / 4), std::uint8_t(y / 4), std::uint8_t((noise >> 16) & 0x01), 255});
    }
  }
  return testing_support::MakePng(parts);
}

void DecodeLargestIcon(benchmark::State& state) {
  const auto png = LargestIcon();
  for (auto _ : state) {
    auto picture = engine::DecodePicture(png, "icon.png", game::SelfCrossPromoUtils::IconLimits());
    if (!picture) state.SkipWithError(picture.error.c_str());
    benchmark::DoNotOptimize(picture);
  }
  state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(DecodeLargestIcon)->Unit(benchmark::kMillisecond);

void SpriteFromTheLargestIcon(benchmark::State& state) {
  auto picture = engine::DecodePicture(LargestIcon(), "icon.png", game::SelfCrossPromoUtils::IconLimits());
  if (!picture) {
    state.SkipWithError(picture.error.c_str());
    return;
  }
  for (auto _ : state) {
    auto sprite = game::SelfCrossPromoUtils::SpriteFromTex2d(*picture.texture);
    benchmark::DoNotOptimize(sprite);
  }
}
BENCHMARK(SpriteFromTheLargestIcon)->Unit(benchmark::kMillisecond);

}  // namespace
