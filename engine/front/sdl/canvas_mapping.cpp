/*
 * Fits the canvas into the window with one scale for both axes, then converts points by that
 * scale, the bar offsets and a flip of y; the two conversions are inverses.
 */
#include "engine/front/sdl/canvas_mapping.h"

#include <algorithm>

namespace engine {

CanvasMapping::CanvasMapping(int windowWidth, int windowHeight)
    : windowWidth_(std::max(windowWidth, 1)), windowHeight_(std::max(windowHeight, 1)) {
  // Set first, since Width() and Height() read it. A 1600 × 720 window gives min(1.25, 1) = 1 and
  // left_ = 160. Sizes of at least 1 keep it above zero for the division in WindowToCanvas.
  scale_ = std::min(float(windowWidth_) / kCanvasWidth, float(windowHeight_) / kCanvasHeight);
  left_ = (float(windowWidth_) - Width()) * 0.5f;
  top_ = (float(windowHeight_) - Height()) * 0.5f;
}

Vec2 CanvasMapping::WindowToCanvas(Vec2 window) const {
  return {(window.x - left_) / scale_ - kCanvasWidth * 0.5f,
          kCanvasHeight * 0.5f - (window.y - top_) / scale_};
}

Vec2 CanvasMapping::CanvasToWindow(Vec2 canvas) const {
  return {left_ + (canvas.x + kCanvasWidth * 0.5f) * scale_,
          top_ + (kCanvasHeight * 0.5f - canvas.y) * scale_};
}

}  // namespace engine
