/*
 * Builds shape descriptions, checks that Box2D can take them and measures distances to them. The
 * validator returns an empty string or the first fault found; for polygons it compares the given
 * corners with their convex hull. Distance queries undo the body's and then the shape's placement,
 * so the measuring itself is done in the shape's own frame. The result is negative inside.
 */
#include "engine/physics/shape_desc.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of triangle o, a, b: positive when the turn from a to b about o is
// counter-clockwise, zero when the three lie on one line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // The clamp keeps the nearest point between the ends. With a (0,0), b (2,0) and p (5,4), t is
  // 2.5 and becomes 1, so the distance is measured from (2,0) and is 5. A segment of no length
  // measures from a.
  const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

// Andrew's monotone chain, dropping collinear points: Box2D builds the same hull.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
  // The chain needs the points from left to right, ties by y. The list must not be empty, as
  // size() - 1 below would wrap; ValidatePolygon has checked the count by then.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Walks back for the upper chain. `lower` stops the popping from eating into the finished lower
  // chain.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on the point it began with, so the last entry is a duplicate and is dropped. A
  // unit square leaves k at 5 and a hull of 4, counter-clockwise.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

std::string ValidatePolygon(const std::vector<Vec2>& pts) {
  if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices)
    return "polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " corners, got " +
           std::to_string(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    if (!Finite(pts[i])) return "polygon corner " + std::to_string(i) + " is not a finite number";
    // Each pair is compared once. Corners closer than Box2D's slop count as one point.
    for (std::size_t j = 0; j < i; ++j)
      if ((pts[i] - pts[j]).Length() < b2_linearSlop)
        return "polygon corners " + std::to_string(j) + " and " + std::to_string(i) + " coincide";
  }
  std::vector<Vec2> hull = Hull(pts);
  float area2 = 0;
  // Shoelace sum about the origin, which gives twice the area: a unit square gives 2. It is
  // positive because Hull runs counter-clockwise.
  for (std::size_t i = 0; i < hull.size(); ++i) area2 += Cross({}, hull[i], hull[(i + 1) % hull.size()]);
  if (hull.size() < 3 || area2 < 1e-4f) return "polygon corners lie on one line";
  // Box2D would quietly take the hull of a concave outline; a level would then
  // block water that looks open.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // A corner in a dent lies inside the hull, away from its edges. For (0,0), (2,0), (1,0.5),
    // (1,2) the hull is the outer triangle and (1,0.5) is 0.5 from the nearest edge, so it is
    // refused. A corner partway along a straight side passes, though Hull dropped it.
    bool onEdge = false;
    for (std::size_t e = 0; e < hull.size() && !onEdge; ++e)
      onEdge = DistanceToSegment(pts[i], hull[e], hull[(e + 1) % hull.size()]) < b2_linearSlop;
    if (!onEdge)
      return "polygon is not convex at corner " + std::to_string(i) + "; split it into convex parts";
  }
  return {};
}

}  // namespace

ShapeDesc ShapeDesc::Box(Vec2 halfSize, Vec2 offset, float angle) {
  ShapeDesc s;
  s.kind = Kind::Box;
  s.halfSize = halfSize;
  s.offset = offset;
  s.angle = angle;
  return s;
}

ShapeDesc ShapeDesc::Circle(float radius, Vec2 offset) {
  ShapeDesc s;
  s.kind = Kind::Circle;
  s.radius = radius;
  s.offset = offset;
  return s;
}

ShapeDesc ShapeDesc::Polygon(std::vector<Vec2> points) {
  ShapeDesc s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  return s;
}

std::string ValidateShape(const ShapeDesc& shape) {
  if (!Finite(shape.offset) || !std::isfinite(shape.angle)) return "shape placement is not a finite number";
  // Written as !(x >= 0) so that NaN fails too; the isfinite tests then catch infinity.
  if (!(shape.density >= 0) || !(shape.friction >= 0) || !(shape.restitution >= 0) ||
      !std::isfinite(shape.density) || !std::isfinite(shape.friction) || !std::isfinite(shape.restitution))
    return "shape density, friction and restitution must be finite and not negative";
  switch (shape.kind) {
    case ShapeDesc::Kind::Box:
      if (!Finite(shape.halfSize) || shape.halfSize.x < b2_linearSlop || shape.halfSize.y < b2_linearSlop)
        return "box half size must be at least " + std::to_string(b2_linearSlop) + " on both axes";
      return {};
    case ShapeDesc::Kind::Circle:
      if (!std::isfinite(shape.radius) || shape.radius < b2_linearSlop)
        return "circle radius must be at least " + std::to_string(b2_linearSlop);
      return {};
    case ShapeDesc::Kind::Polygon:
      return ValidatePolygon(shape.points);
  }
  return "unknown shape kind";
}

float BoundingRadius(const ShapeDesc& s) {
  float r = 0;
  switch (s.kind) {
    case ShapeDesc::Kind::Circle: r = s.radius; break;
    case ShapeDesc::Kind::Box: r = s.halfSize.Length(); break;
    case ShapeDesc::Kind::Polygon:
      for (Vec2 p : s.points) r = std::max(r, p.Length());
      break;
  }
  // The offset is added at full length, so the circle holds the shape whichever way it is turned.
  // A box of half size (3,4) at an offset of length 2 gives 7.
  return r + s.offset.Length();
}

float DistanceToShape(const ShapeDesc& shape, Vec2 position, float angle, Vec2 point) {
  return ShapeDistance(shape, position, angle)(point);
}

// Keeps a reference to the shape, not a copy: the ShapeDesc must outlive this object and keep its
// angle, as the sines and cosines are taken only here.
ShapeDistance::ShapeDistance(const ShapeDesc& shape, Vec2 position, float angle)
    : shape_(shape), position_(position), c_(std::cos(angle)), s_(std::sin(angle)) {
  if (shape.angle != 0) c2_ = std::cos(shape.angle), s2_ = std::sin(shape.angle);
}

float ShapeDistance::operator()(Vec2 point) const {
  const ShapeDesc& shape = shape_;
  // Into the shape's own frame.
  const Vec2 d = point - position_;
  const float c = c_, s = s_;
  // Turns by minus the body's angle. At 90 degrees, d (0,2) becomes local (2,0). The offset is in
  // body axes, so it comes off after this turn and before the shape's own.
  Vec2 local{d.x * c + d.y * s, -d.x * s + d.y * c};
  local = local - shape.offset;
  if (shape.angle != 0) {
    const float c2 = c2_, s2 = s2_;
    local = {local.x * c2 + local.y * s2, -local.x * s2 + local.y * c2};
  }
  switch (shape.kind) {
    case ShapeDesc::Kind::Circle:
      return local.Length() - shape.radius;
    case ShapeDesc::Kind::Box: {
      // q is how far the point lies beyond each pair of sides. For half size (2,1), the point
      // (5,5) gives q (3,4) and distance 5; the centre gives (-2,-1) and -1, the nearest side.
      const Vec2 q{std::fabs(local.x) - shape.halfSize.x, std::fabs(local.y) - shape.halfSize.y};
      const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
      return outside.Length() + std::min(std::max(q.x, q.y), 0.0f);
    }
    case ShapeDesc::Kind::Polygon: {
      const auto& pts = shape.points;
      float best = 1e30f;
      bool inside = true;
      // Winding-independent: inside when on the same side of every edge.
      int sign = 0;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a0 = pts[i], b0 = pts[(i + 1) % pts.size()];
        best = std::min(best, SegmentDistance(local, a0, b0));
        const float side = Cross(a0, b0, local);
        // A point in line with an edge gives 0 and has no say; the other edges decide.
        const int sg = side > 0 ? 1 : side < 0 ? -1 : 0;
        if (sg != 0) {
          if (sign == 0) sign = sg;
          else if (sg != sign) inside = false;
        }
      }
      return inside ? -best : best;
    }
  }
  return 1e30f;
}

}  // namespace engine
