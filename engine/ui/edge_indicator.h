#pragma once
// A screen overlay for guidance: while the view does not show its target, a
// badge at the edge of the view points at it and tells its distance in metres,
// measured on the ground from the object it is reckoned from. The window draws
// it over the world and under the interface, so fades and panels cover it.
// Nothing shows while the target is on screen, switched off or unset, nor while
// the indicator's own object or behaviour is off. A scene behaviour sets the
// target and the reference object; PlaceOnEdge is the geometry the window uses.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/inspectable.h"
#include "engine/core/math.h"
#include "engine/core/weak_ref.h"
#include "engine/core/color.h"

namespace engine {

class EdgeIndicator : public Behaviour, public Inspectable {
 public:
  // A guidance badge is a ring with the distance inside; a warning is a
  // triangle with an exclamation mark, the distance under it, so the two
  // never read alike whatever their colours.
  enum class Style { Guidance, Warning };

  EdgeIndicator() = default;
  explicit EdgeIndicator(Color color, Style style = Style::Guidance) : color_(color), style_(style) {}
  Style GetStyle() const { return style_; }

  void SetTarget(GameObject* target) { target_ = target; }
  // Null when unset, destroyed or not active in the hierarchy.
  GameObject* Target() const;
  void SetReckonedFrom(GameObject* from) { from_ = from; }
  GameObject* ReckonedFrom() const;

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // A word for what waits there ("Finish"), shown by the badge; may be empty.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

  // Ground distance from the reference object to the target, or −1 when
  // either is missing.
  float Distance() const;
  // "143 m", whole metres; empty when there is no distance.
  std::string DistanceText() const;

  void Describe(Json& state) const override;

 private:
  WeakRef<GameObject> target_;
  WeakRef<GameObject> from_;
  Color color_{1.0f, 0.85f, 0.1f, 1};
  Style style_ = Style::Guidance;
  std::string caption_;
};

// How far in from each edge of the view an indicator's centre stays: clear of
// the heads-up display along the top, say.
struct EdgeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Where an indicator sits for a target at `target` in a view of `viewSize`
// (pixels from the top-left, y down). A target inside the view, outside the
// bands along its edges that `covered` says something hides (the heads-up
// display), is shown by the view itself. Otherwise the badge sits where the line from the view's centre
// to the target crosses the view's edges moved in by `insets`, and `angle` is
// the direction of that line (radians, 0 pointing right, growing clockwise on
// screen, as y grows downwards).
struct EdgePlacement {
  bool onScreen = true;
  Vec2 at{};
  float angle = 0;
};
// Boxes in the two bottom corners (this wide and this high, pixels) that a
// badge keeps out of by rising above them: the on-screen controls.
struct EdgeCorners {
  float width = 0, height = 0;
};
EdgePlacement PlaceOnEdge(Vec2 viewSize, Vec2 target, EdgeInsets insets, EdgeInsets covered = {},
                          EdgeCorners corners = {});

}  // namespace engine
