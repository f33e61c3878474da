#pragma once
// What the view owes the player, as extents on the ground: the controlled body,
// the current guidance target and each danger in reach, each as the box of
// what the window draws for it (its picture, turned as drawn; land with its
// surf). The riding cameras keep these boxes inside the band the interface
// leaves open (play_cameras.h) and the view report hands the same boxes to
// tests (view_report.h), so what is framed and what is checked never differ.
//
// A danger in reach is:
// - a danger zone (the whale, a fire) switched on within its warning distance
//   of the body (HazardWatch::InReach), on foot and in the boat;
// - in the boat only, land it can run into (a rock, a wreck, an island, a
//   ship: the level's land of every kind but the beach and the piers the boat
//   sets off from and moors at) whose nearest edge lies within
//   ObstacleReachOf(speed) ahead of the boat, or on any side while it barely
//   moves. Only the part of such land within that reach counts: the end of
//   a long ship or the far shore of an island is scenery, not the next thing
//   to steer round.
// On foot the rescuer walks over land, so land is no danger there.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/core/object_ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HazardWatch;

// An axis-aligned box on the ground plane (x, z as the plane's x, y), metres.
struct GroundBox {
  engine::Vec2 min, max;

  engine::Vec2 Centre() const { return (min + max) * 0.5f; }
  bool Empty() const { return min.x > max.x || min.y > max.y; }
  GroundBox Clipped(const GroundBox& to) const;
  static GroundBox Around(engine::Vec2 centre, engine::Vec2 half) { return {centre - half, centre + half}; }
};

// The box of what the window draws for `obj`: its picture (turned with its
// heading, with its motion, or upright, as drawn), its land shapes with their
// surf, else its colliders, else its marker; a point when it draws nothing
// (a spot the arrow aims at).
GroundBox DrawnExtentOf(const engine::GameObject& obj);

// Whether land of this kind is something a boat must steer round.
bool IsObstacleKind(std::string_view kind);
// How far ahead land counts as in reach of a boat at `speed` metres a second.
float ObstacleReachOf(float speed);

struct ViewSubjects {
  std::optional<GroundBox> body, target;
  // The danger zones in reach, nearest first, then the land in reach.
  std::vector<GroundBox> dangers;
  // The objects the dangers are, in the same order.
  std::vector<const engine::GameObject*> dangerObjects;
};

// The subjects for `body` moving at `velocity`: `target` when it is on,
// `watch`'s dangers in reach and, for a boat, the `obstacles` in reach.
ViewSubjects SubjectsOf(const engine::GameObject& body, engine::Vec2 velocity, const engine::GameObject* target,
                        const HazardWatch* watch, const ObjRefs& obstacles);

}  // namespace game
