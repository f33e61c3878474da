/*
 * Adds up the window pixels written per layer, turns the sums into a one-line report per drawn
 * frame, and measures how much of a shape lies inside a clip rectangle. The areas are geometric,
 * so they can be fractions of a pixel.
 */
#include "engine/front/sdl/fill_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

const char* LayerName(FillLayer layer) {
  switch (layer) {
    case FillLayer::Sea: return "sea";
    case FillLayer::World: return "world";
    case FillLayer::Badges: return "badges";
    case FillLayer::Interface: return "interface";
    case FillLayer::Toasts: return "toasts";
  }
  return "?";
}

void FillCount::Add(const FillCount& other) {
  for (std::size_t i = 0; i < kLayers; ++i) {
    layers_[i].opaque += other.layers_[i].opaque;
    layers_[i].blended += other.layers_[i].blended;
  }
}

double FillCount::Total() const {
  double sum = 0;
  for (const Pixels& p : layers_) sum += p.Total();
  return sum;
}

std::string FillCount::Describe(long long frames, double windowPixels) const {
  // Without frames every figure becomes 0 instead of a division by zero. As an example, 2,764,800
  // pixels over 3 frames print as 0.92 Mpx, which is 1.00 windows at 1280 by 720.
  const double per = frames > 0 ? 1.0 / double(frames) : 0;
  std::string out;
  char part[96];
  for (std::size_t i = 0; i < kLayers; ++i) {
    const Pixels& p = layers_[i];
    if (p.Total() <= 0) continue;
    // The index is cast straight to the enum, so the enum's order and kLayers must stay in step.
    // The separator depends on what was written so far, so skipped layers leave no stray comma.
    std::snprintf(part, sizeof part, "%s%s %.2f", out.empty() ? "" : ", ", LayerName(FillLayer(i)),
                  p.Total() * per * 1e-6);
    out += part;
    if (p.blended > 0) {
      std::snprintf(part, sizeof part, " (%.2f blended)", p.blended * per * 1e-6);
      out += part;
    }
  }
  std::snprintf(part, sizeof part, "%s Mpx, %.2f windows", out.empty() ? "none," : "",
                windowPixels > 0 ? Total() * per / windowPixels : 0.0);
  return out + part;
}

double ClippedArea(const SDL_FPoint* corners, int count, const SDL_FRect& clip) {
  if (count < 3 || clip.w <= 0 || clip.h <= 0) return 0;
  // Sutherland-Hodgman against the four sides; a convex polygon stays convex.
  SDL_FPoint a[16], b[16];
  int n = 0;
  // Each of the four cuts adds at most one corner to a convex polygon, so 8 corners grow to 12 at
  // most and fit the 16.
  for (int i = 0; i < count && n < 8; ++i) a[n++] = corners[i];
  if (count > 8) {
    // Larger fans are split by the caller; a stray one is measured unclipped.
    double area = 0;
    for (int i = 0; i < count; ++i) {
      const SDL_FPoint p = corners[i], q = corners[(i + 1) % count];
      area += double(p.x) * q.y - double(q.x) * p.y;
    }
    return std::abs(area) * 0.5;
  }
  const float x0 = clip.x, y0 = clip.y, x1 = clip.x + clip.w, y1 = clip.y + clip.h;
  // One cut: keeps the corners inside and adds a crossing wherever an edge changes sides. `cross`
  // runs only for such edges, so its divisor is never zero.
  auto side = [&](auto inside, auto cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint p = a[i], q = a[(i + 1) % n];
      const bool pin = inside(p), qin = inside(q);
      if (pin) b[m++] = p;
      if (pin != qin) b[m++] = cross(p, q);
    }
    n = m;
    std::copy(b, b + m, a);
  };
  auto atX = [](float x) {
    return [x](SDL_FPoint p, SDL_FPoint q) { return SDL_FPoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
  };
  auto atY = [](float y) {
    return [y](SDL_FPoint p, SDL_FPoint q) { return SDL_FPoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
  };
  side([&](SDL_FPoint p) { return p.x >= x0; }, atX(x0));
  side([&](SDL_FPoint p) { return p.x <= x1; }, atX(x1));
  side([&](SDL_FPoint p) { return p.y >= y0; }, atY(y0));
  side([&](SDL_FPoint p) { return p.y <= y1; }, atY(y1));
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const SDL_FPoint p = a[i], q = a[(i + 1) % n];
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  // The shoelace sum's sign depends on the winding, hence the absolute value.
  return std::abs(area) * 0.5;
}

double ClippedArea(const SDL_FRect& r, const SDL_FRect& clip) {
  const double w = std::min(r.x + r.w, clip.x + clip.w) - std::max(r.x, clip.x);
  const double h = std::min(r.y + r.h, clip.y + clip.h) - std::max(r.y, clip.y);
  // Both must be positive: two negative overlaps would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace engine
