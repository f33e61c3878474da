#pragma once
// Where the 1280 × 720 interface canvas sits in a window of any size: scaled to
// fit and centred, with bars on the sides or at the top and bottom. Canvas units
// have their origin at the centre and y up; window pixels start top-left, y down.
#include "engine/core/math.h"

namespace engine {

class CanvasMapping {
 public:
  static constexpr float kCanvasWidth = 1280.0f;
  static constexpr float kCanvasHeight = 720.0f;

  CanvasMapping() = default;
  CanvasMapping(int windowWidth, int windowHeight);

  // Window pixels per canvas unit.
  float Scale() const { return scale_; }
  // The canvas rectangle in window pixels.
  float Left() const { return left_; }
  float Top() const { return top_; }
  float Width() const { return kCanvasWidth * scale_; }
  float Height() const { return kCanvasHeight * scale_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }

  // Points in the bars map outside the canvas' ±640 × ±360.
  Vec2 WindowToCanvas(Vec2 window) const;
  Vec2 CanvasToWindow(Vec2 canvas) const;

 private:
  int windowWidth_ = int(kCanvasWidth);
  int windowHeight_ = int(kCanvasHeight);
  float scale_ = 1.0f;
  float left_ = 0.0f, top_ = 0.0f;
};

}  // namespace engine
