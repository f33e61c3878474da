#pragma once
// Layout of an interface element. Canvas points are in reference units of a
// 1280 × 720 canvas, measured from its centre with y up. An element's Transform
// local position is the offset of its centre from its parent's centre, scaled by
// the parents' scales; rotation plays no part in the interface. The element
// itself covers Size() × its composed scale, so at scale 0 it covers nothing.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;

inline constexpr Vec2 kCanvasSize{1280, 720};

class UiRect : public Behaviour {
 public:
  UiRect() = default;
  UiRect(float width, float height) : size_(width, height) {}

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  Vec2 CanvasCenter() const;
  // Size on the canvas: Size() times the composed scale, never negative.
  Vec2 CanvasSize() const;
  // Edges count as inside; an element of no area contains nothing.
  bool Contains(Vec2 canvasPoint) const;

 private:
  Vec2 size_{100, 100};
};

// An element's place in its parent's frame as the canvas shows it: its own
// local position and scale, grown about its group's anchor when it carries a
// UiAnchor (ui_anchor.h). `growth` is that group's growth (1 for the others).
// Drawing, the hit test and the lookups below all compose through this.
struct UiPlacement {
  Vec2 position;
  Vec2 scale;
  float growth = 1.0f;
};
UiPlacement PlacementOf(const GameObject& obj);

// Composed through the parents' placements.
Vec2 CanvasCenter(const GameObject& obj);
Vec2 CanvasScale(const GameObject& obj);
// The box of `size` centred at `center`, drawn at `scale`.
bool BoxContains(Vec2 center, Vec2 size, Vec2 scale, Vec2 point);

// A window shows the whole canvas at the largest uniform scale that fits,
// centred; window pixels count from the top-left with y down.
float CanvasToWindowScale(Vec2 windowSize);
Vec2 WindowToCanvas(Vec2 windowPixel, Vec2 windowSize);
Vec2 CanvasToWindow(Vec2 canvasPoint, Vec2 windowSize);

}  // namespace engine
