/*
 * Works out which ground areas the view has to care about: the body, its target and the dangers in
 * reach, each as an upright box in the x and z plane. DrawnExtentOf measures an object by what is
 * drawn for it, trying the picture, then the collider shapes, then the marker. SubjectsOf uses it
 * for every subject, then picks the land that is near enough and ahead of the body.
 */
#include "game/level/view_subjects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/surface_paint.h"
#include "engine/ui/world_marker.h"
#include "engine/ui/world_picture.h"
#include "game/level/hazard_watch.h"

namespace game {

namespace {

// Below this a boat is taken as standing: land on every side of it counts.
constexpr float kStandingSpeed = 1.0f;
// Land within this of a boat always counts, and within this many seconds of
// its speed ahead of it.
constexpr float kNearestReach = 12.0f;
constexpr float kReachSeconds = 2.5f;

engine::Vec2 Rotate(engine::Vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// An empty first box means nothing has been gathered yet, so the second is taken as it is; this
// lets the loops start from nothing.
GroundBox United(const std::optional<GroundBox>& a, const GroundBox& b) {
  if (!a) return b;
  return {{std::min(a->min.x, b.min.x), std::min(a->min.y, b.min.y)},
          {std::max(a->max.x, b.max.x), std::max(a->max.y, b.max.y)}};
}

// A shape of the object's body, placed at `at` turned by `angle` (radians,
// counter-clockwise in the plane), grown by `grow` all round.
GroundBox ShapeBox(const engine::ShapeDesc& s, engine::Vec2 at, float angle, float grow) {
  if (s.kind == engine::ShapeDesc::Kind::Circle)
    return GroundBox::Around(at + Rotate(s.offset, angle), {s.radius + grow, s.radius + grow});
  std::vector<engine::Vec2> corners;
  if (s.kind == engine::ShapeDesc::Kind::Box)
    for (engine::Vec2 c : {engine::Vec2{-1, -1}, engine::Vec2{1, -1}, engine::Vec2{1, 1}, engine::Vec2{-1, 1}})
      corners.push_back(s.offset + Rotate({c.x * s.halfSize.x, c.y * s.halfSize.y}, s.angle));
  else
    for (engine::Vec2 p : s.points) corners.push_back(s.offset + Rotate(p, s.angle));
  // Growing each turned corner by `grow` and uniting the results gives the bounds of the grown
  // shape. A shape without points falls back to a box round the object's position.
  std::optional<GroundBox> box;
  for (engine::Vec2 c : corners) box = United(box, GroundBox::Around(at + Rotate(c, angle), {grow, grow}));
  return box ? *box : GroundBox::Around(at, {grow, grow});
}

}  // namespace

// The result is a proper box only if the two overlap; otherwise a min ends up above its max.
GroundBox GroundBox::Clipped(const GroundBox& to) const {
  return {{std::max(min.x, to.min.x), std::max(min.y, to.min.y)}, {std::min(max.x, to.max.x), std::min(max.y, to.max.y)}};
}

GroundBox DrawnExtentOf(const engine::GameObject& obj) {
  const engine::Transform& t = obj.GetTransform();
  const engine::Vec3 p3 = t.Position();
  const engine::Vec2 at{p3.x, p3.z};
  // As the window turns what it draws.
  const float angle = -t.Rotation().YawDegrees() * engine::kDegToRad;
  std::optional<GroundBox> box;
  const engine::WorldPicture* picture = obj.GetComponent<engine::WorldPicture>();
  const bool pictured = picture && picture->Enabled() && !picture->Picture().empty();
  if (pictured) {
    float turn = angle;
    // An upright picture ignores the object's turn, and one that faces its motion uses that
    // heading instead.
    if (picture->Upright()) turn = 0;
    else if (picture->FacesMotion()) turn = picture->MotionHeading();
    const engine::Vec2 half = picture->Size() * 0.5f;
    const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    // The half sides of the upright box round a turned rectangle. Halves of (2, 1) turned by 90°
    // give (1, 2), and turned by 45° about (2.12, 2.12).
    box = GroundBox::Around(at, {c * half.x + s * half.y, s * half.x + c * half.y});
  }
  // Land is drawn from its shapes too, with its surf round them; anything
  // else only when it has no picture.
  const engine::SurfacePaint* paint = obj.GetComponent<engine::SurfacePaint>();
  // The test is for the picture component itself, so a disabled or empty picture still keeps the
  // shapes out, except for painted land.
  if (paint || (!picture && !obj.GetComponent<engine::WorldMarker>())) {
    const float grow = paint ? paint->ShoreWidth() : 0.0f;
    for (const auto& b : obj.Behaviours())
      if (const auto* c = dynamic_cast<const engine::Collider*>(b.get()); c && c->Enabled())
        box = United(box, ShapeBox(c->Shape(), at, angle, grow));
  }
  if (!box && !picture)
    if (const engine::WorldMarker* marker = obj.GetComponent<engine::WorldMarker>()) {
      const engine::Vec2 extent = marker->Extent();
      // A marker without an extent is taken as a square with sides of its size.
      const engine::Vec2 half = extent.x > 0 ? extent * 0.5f : engine::Vec2{marker->Size(), marker->Size()} * 0.5f;
      box = GroundBox::Around(at, half);
    }
  // With nothing to measure, the extent is a single point at the object's position, so callers get
  // a valid box.
  return box ? *box : GroundBox{at, at};
}

bool IsObstacleKind(std::string_view kind) { return kind != "beach" && kind != "pier"; }

// At 10 metres per second the reach is 25 metres; at 4 it would be 10, so the minimum of 12
// applies.
float ObstacleReachOf(float speed) { return std::max(kNearestReach, std::abs(speed) * kReachSeconds); }

ViewSubjects SubjectsOf(const engine::GameObject& body, engine::Vec2 velocity, const engine::GameObject* target,
                        const HazardWatch* watch, const ObjRefs& obstacles) {
  ViewSubjects out;
  out.body = DrawnExtentOf(body);
  if (target && target->ActiveInHierarchy()) out.target = DrawnExtentOf(*target);
  if (watch)
    for (const engine::GameObject* danger : watch->InReach()) {
      // The box and its object are added in pairs, here and for the land below, so the same index
      // fits both lists.
      out.dangers.push_back(DrawnExtentOf(*danger));
      out.dangerObjects.push_back(danger);
    }
  const engine::Vec3 p3 = body.GetTransform().Position();
  const engine::Vec2 here{p3.x, p3.z};
  const float speed = velocity.Length();
  const float reach = ObstacleReachOf(speed);
  const GroundBox reachBox = GroundBox::Around(here, {reach, reach});
  for (const ObjRef& ref : obstacles) {
    const engine::GameObject* land = ref.Get();
    if (!land || !land->ActiveInHierarchy()) continue;
    const GroundBox extent = DrawnExtentOf(*land);
    // Clamping the position to the box gives the box's closest point. From (0, 0) to a box with x
    // from 5 to 20 and y from -3 to 4, that is (5, 0), a distance of 5.
    const engine::Vec2 nearest{std::clamp(here.x, extent.min.x, extent.max.x),
                               std::clamp(here.y, extent.min.y, extent.max.y)};
    const engine::Vec2 to = nearest - here;
    if (to.Length() > reach) continue;
    // Moving land-ward means a positive dot product with the velocity. Land at zero distance has
    // no direction, so it counts whichever way the body moves.
    const bool ahead = speed < kStandingSpeed || to.Length() < 1e-3f || to.x * velocity.x + to.y * velocity.y > 0;
    if (!ahead) continue;
    // Long land is cut to the part in reach, so its middle lies near the body. The distance test
    // above ensures that the two boxes overlap.
    out.dangers.push_back(extent.Clipped(reachBox));
    out.dangerObjects.push_back(land);
  }
  return out;
}

}  // namespace game
