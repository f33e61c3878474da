/*
 * Keeps a short queue of notices, ages them by the time handed in and paints them as stacked
 * plates. Show appends at the back and both trims drop from the front, so the deque stays ordered
 * oldest first. Draw changes no toast; it walks from the back, stacking upwards.
 */
#include "engine/front/sdl/toast_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/text_cache.h"

namespace engine {

namespace {
constexpr float kFontSize = 22;     // canvas units
constexpr float kBottomGap = 48;    // from the canvas' bottom edge
constexpr float kPadding = 14;
constexpr double kFadeSeconds = 0.25;
}  // namespace

void ToastOverlay::Show(std::string text) {
  toasts_.push_back({std::move(text), 0});
  while (toasts_.size() > kMaxShown) toasts_.pop_front();
}

void ToastOverlay::Advance(double realDelta) {
  // All toasts gain the same time and a negative step counts as zero, so the front one expires
  // first and checking it alone is enough.
  for (Toast& t : toasts_) t.age += std::max(realDelta, 0.0);
  while (!toasts_.empty() && toasts_.front().age >= kShowSeconds) toasts_.pop_front();
}

void ToastOverlay::Draw(Painter& painter, const CanvasMapping& mapping, TextCache& text) const {
  const float s = mapping.Scale();
  const int px = std::max(6, int(std::lround(kFontSize * s)));
  // Canvas y runs upwards from the centre: -360 + 48 = -312.
  float bottom = mapping.CanvasToWindow({0, -CanvasMapping::kCanvasHeight * 0.5f + kBottomGap}).y;
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    const double left = kShowSeconds - it->age;
    // With 0.125 s left this is 0.5: plate alpha 105, text 127.
    const float alpha = float(std::clamp(left / kFadeSeconds, 0.0, 1.0));
    TextCache::Entry e = text.Get(text.Translate(it->text), px, {255, 255, 255, 255}, int(CanvasMapping::kCanvasWidth * 0.8f * s));
    // Skipped before `bottom` moves, so it leaves no gap.
    if (!e.texture) continue;
    const float pad = kPadding * s;
    const float w = float(e.width) + 2 * pad, h = float(e.height) + pad;
    const float x = float(mapping.WindowWidth()) * 0.5f - w * 0.5f;
    const SDL_FRect back{x, bottom - h, w, h};
    painter.FillRect(back, {20, 20, 24, Uint8(210 * alpha)});
    painter.Texture(e.texture, nullptr, {x + pad, back.y + pad * 0.5f, float(e.width), float(e.height)},
                    {255, 255, 255, Uint8(255 * alpha)});
    bottom = back.y - pad * 0.5f;
  }
}

}  // namespace engine
