#pragma once
// Draws the scene's edge indicators (engine/ui/edge_indicator.h) over the world
// view. A target off the view: a round badge in the indicator's colour at the
// edge with a pointer towards the target, the distance written inside and the
// caption beside it, clear of the canvas's heads-up display along the top, of
// the keys along the bottom and of the window's edges. A target the view
// shows: a small tag beside it (never on it) with its distance, pointing at it.
// Both as LayOutBadge lays them out.
#include "engine/front/sdl/canvas_mapping.h"
#include "engine/ui/edge_indicator.h"

namespace engine {

class Painter;
class Runtime;
class TextCache;
class WorldView;

class EdgeIndicatorView {
 public:
  // Canvas units: the band along the bottom where a phone's controls stand.
  static constexpr float kCoveredBottom = 310;

  void Draw(Runtime& runtime, Painter& painter, const WorldView& world, const CanvasMapping& mapping,
            TextCache& text);
  // Where badges go in a window of that mapping at that interface growth.
  static BadgeView ViewOf(const CanvasMapping& mapping, float growth);
  // As the badges are drawn now: at the runtime's interface scale, below the
  // display's top row as it is drawn.
  static BadgeView ViewNow(Runtime& runtime, const CanvasMapping& mapping);
};

}  // namespace engine
