#pragma once
// The player's interface scale, and the groups of the interface it grows.
//
// The canvas keeps its 1280 × 720 units whatever the window; the interface
// scale makes text and controls larger on it. Each top-level group (a corner's
// buttons, a dialog, a badge of the play scene's display) grows about an
// anchor of its own (a corner, an edge, the centre), so a corner's group grows
// inward and a dialog about the middle. A group grows by the player's scale,
// but never past the point where its extent would leave its room (by default
// the canvas): a full-canvas panel stays as it is, and a dialog stops where it
// meets the canvas' edge.
//
// A group is one or more objects side by side under one parent, each carrying
// a UiAnchor with the same anchor, extent and room, so they grow as one. The
// anchor, extent and room are in the parent's frame at rest, which for the
// game's panels (centred on the canvas at scale 1 when shown) is the canvas.
// The growth is applied where canvas places are composed (PlacementOf, used by
// drawing, the hit test and every canvas lookup), never written into the
// objects' own transforms: their slides, shakes and pop-ups run as before, and
// the paths the headless driver presses by stay what they are.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Runtime;

// An axis-aligned box on the canvas (y up).
struct CanvasBox {
  Vec2 min, max;
  bool Contains(const CanvasBox& inner) const {
    return inner.min.x >= min.x && inner.min.y >= min.y && inner.max.x <= max.x && inner.max.y <= max.y;
  }
  bool Overlaps(const CanvasBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  CanvasBox United(const CanvasBox& o) const;
  // This box grown by `scale` about `about`.
  CanvasBox GrownAbout(Vec2 about, float scale) const;
};

inline constexpr CanvasBox kCanvasBox{{-640, -360}, {640, 360}};

// The setting, shared by every group of the runtime: 1 to 2 (100 % to 200 %).
class InterfaceScale {
 public:
  static constexpr float kMin = 1.0f, kMax = 2.0f;
  float Value() const { return value_; }
  // Outside 1..2 (or not a number) is taken to the nearer bound.
  void Set(float value);
  // The runtime's; 1 where it has none.
  static float Of(const Runtime& rt);
  static InterfaceScale& Require(Runtime& rt);

 private:
  float value_ = 1.0f;
};

class UiAnchor : public Behaviour, public Inspectable {
 public:
  UiAnchor(Vec2 anchor, CanvasBox extent, CanvasBox room = kCanvasBox);

  Vec2 Anchor() const { return anchor_; }
  // Where the group lies at scale 1, and where it may grow.
  const CanvasBox& Extent() const { return extent_; }
  const CanvasBox& Room() const { return room_; }
  // The largest growth that keeps the extent inside the room; never below 1.
  float MostGrowth() const { return most_; }
  // The growth now: the current runtime's interface scale, clamped to MostGrowth().
  float Growth() const;

  void Describe(Json& state) const override;

 private:
  Vec2 anchor_;
  CanvasBox extent_, room_;
  float most_ = 1.0f;
};

// What a subtree covers in its parent's frame with the root at its current
// local position, the root's own scale taken as `rootScale` and a descendant
// at scale 0 (waiting to pop up) taken at 1: where it lies once shown.
CanvasBox RestExtent(const GameObject& root, float rootScale = 1.0f);

// Makes `members` (siblings) one group about `anchor`: each gets a UiAnchor
// whose extent is what all of them cover at rest. `rootScale` is the scale
// the members are shown at (1 for most; a pop-up shown at half size says so).
void AnchorGroup(const std::vector<GameObject*>& members, Vec2 anchor, CanvasBox room = kCanvasBox,
                 float rootScale = 1.0f);
// Every child of `panel` in one group: a full-canvas backdrop whose content
// grows while the backdrop stays.
void AnchorChildren(GameObject& panel, Vec2 anchor, CanvasBox room = kCanvasBox);

}  // namespace engine
