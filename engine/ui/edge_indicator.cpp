/*
 * Works out what a guidance badge tells and where it sits. The distance and its text go through
 * Target and ReckonedFrom, so an inactive object counts as missing; PlaceOnEdge is pure geometry
 * on the numbers it is handed.
 */
#include "engine/ui/edge_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

namespace {

GameObject* Live(const WeakRef<GameObject>& ref) {
  GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

}  // namespace

GameObject* EdgeIndicator::Target() const { return Live(target_); }

GameObject* EdgeIndicator::ReckonedFrom() const { return Live(from_); }

float EdgeIndicator::Distance() const {
  const GameObject* target = Target();
  const GameObject* from = ReckonedFrom();
  if (!target || !from) return -1;
  const Vec3 d = target->GetTransform().Position() - from->GetTransform().Position();
  // Height is dropped: offsets of 3 in x, 50 in y and 4 in z give 5.
  return Vec2{d.x, d.z}.Length();
}

std::string EdgeIndicator::DistanceText() const {
  const float d = Distance();
  if (d < 0) return {};
  return std::to_string(long(std::lround(d))) + " m";
}

void EdgeIndicator::Describe(Json& state) const {
  const GameObject* target = Target();
  state["indicator_target"] = target ? target->Name() : std::string();
  state["indicator_distance"] = DistanceText();
  state["indicator_caption"] = caption_;
}

EdgePlacement PlaceOnEdge(Vec2 viewSize, Vec2 target, EdgeInsets insets, EdgeInsets covered, EdgeCorners corners) {
  EdgePlacement out;
  if (target.x >= covered.left && target.y >= covered.top && target.x <= viewSize.x - covered.right &&
      target.y <= viewSize.y - covered.bottom)
    return out;
  out.onScreen = false;
  const Vec2 centre = viewSize * 0.5f;
  const Vec2 d = target - centre;
  out.angle = std::atan2(d.y, d.x);
  // Insets wider than half the view leave the badge at the centre, never
  // outside the view.
  const float room[4] = {std::max(centre.x - insets.left, 0.0f), std::max(centre.y - insets.top, 0.0f),
                         std::max(centre.x - insets.right, 0.0f), std::max(centre.y - insets.bottom, 0.0f)};
  // The tightest side sets s. In an 800 by 600 view with insets of 50, a target at (1200, 700)
  // gives d = (800, 400), s = min(350/800, 250/400) = 0.4375 and a badge at (750, 475). Starting
  // at 1 keeps a target under a covered band, yet within the insets, at its own position.
  float s = 1;
  if (d.x < 0) s = std::min(s, room[0] / -d.x);
  if (d.x > 0) s = std::min(s, room[2] / d.x);
  if (d.y < 0) s = std::min(s, room[1] / -d.y);
  if (d.y > 0) s = std::min(s, room[3] / d.y);
  out.at = centre + d * s;
  const bool inCorner = out.at.x < corners.width || out.at.x > viewSize.x - corners.width;
  // Only y moves, so angle still gives the direction from the centre.
  if (inCorner && out.at.y > viewSize.y - corners.height) out.at.y = viewSize.y - corners.height;
  return out;
}

}  // namespace engine
