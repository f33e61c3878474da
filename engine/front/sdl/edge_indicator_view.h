#pragma once
// Draws the scene's edge indicators (engine/ui/edge_indicator.h) over the world
// view: a round badge in the indicator's colour with a pointer towards the
// target, the distance written inside and the caption beside it. The badge keeps clear of the canvas's
// heads-up display along the top, of the keys along the bottom and of the
// window's edges.
#include "engine/front/sdl/canvas_mapping.h"

namespace engine {

class Painter;
class Runtime;
class TextCache;
class WorldView;

class EdgeIndicatorView {
 public:
  // Canvas units.
  static constexpr float kBadgeRadius = 32;
  static constexpr float kPointerLength = 24;
  static constexpr float kTopInset = 130;
  // The bands along the top and the bottom that the heads-up display and the
  // on-screen controls hide: a target there is pointed at as if it were off
  // screen, from a badge clear of them.
  static constexpr float kCoveredTop = 90;
  static constexpr float kCoveredBottom = 310;
  static constexpr float kSideInset = 64;
  // Along the bottom, between the controls: a badge for a target below comes
  // down here, and rises above the controls' columns in the corners.
  static constexpr float kBottomInset = 110;
  static constexpr float kControlsWidth = 330;
  static constexpr float kCornerHeight = kCoveredBottom + 50;

  void Draw(Runtime& runtime, Painter& painter, const WorldView& world, const CanvasMapping& mapping,
            TextCache& text);
};

}  // namespace engine
