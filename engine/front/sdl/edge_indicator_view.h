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
  // The band along the top that the heads-up display hides: a target there is
  // pointed at as if it were off screen.
  static constexpr float kCoveredTop = 90;
  static constexpr float kSideInset = 64;
  // Above the row of keys and controls along the bottom.
  static constexpr float kBottomInset = 110;

  void Draw(Runtime& runtime, Painter& painter, const WorldView& world, const CanvasMapping& mapping,
            TextCache& text);
};

}  // namespace engine
