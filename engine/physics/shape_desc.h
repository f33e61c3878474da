#pragma once
// One shape of a body: a box, a circle or a convex polygon, placed in the body by
// an offset and an angle. A solid shape blocks what its body's category blocks; a
// sensor blocks nothing. Zones' shapes are triggers whatever `sensor` says.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct ShapeDesc {
  enum class Kind { Box, Circle, Polygon };

  Kind kind = Kind::Box;
  Vec2 halfSize{0.5f, 0.5f};  // Box
  float radius = 0.5f;        // Circle
  std::vector<Vec2> points{}; // Polygon: convex, 3 to 8 corners
  Vec2 offset{};
  float angle = 0;            // radians; a circle ignores it
  bool sensor = false;
  float density = 1.0f;
  float friction = 0.2f;
  float restitution = 0.0f;

  static ShapeDesc Box(Vec2 halfSize, Vec2 offset = {}, float angle = 0);
  static ShapeDesc Circle(float radius, Vec2 offset = {});
  static ShapeDesc Polygon(std::vector<Vec2> points);
  ShapeDesc& AsSensor(bool on = true) {
    sensor = on;
    return *this;
  }
  bool operator==(const ShapeDesc&) const = default;
};

// Empty when Box2D can take the shape, otherwise what is wrong with it. Shapes
// come from level files, so loaders check them before building a world.
std::string ValidateShape(const ShapeDesc& shape);

// Radius of a circle round the body's origin that holds the whole shape.
float BoundingRadius(const ShapeDesc& shape);

// Distance from `point` to the shape of a body standing at `position`, turned
// by `angle` (radians, counter-clockwise in the physics plane): negative
// inside, zero on the edge. The shape's own offset and angle count; circles are
// exact, boxes and polygons are measured to their edges.
float DistanceToShape(const ShapeDesc& shape, Vec2 position, float angle, Vec2 point);

// The same distance for many points and one placed shape (a map of the land
// cell by cell): the turns are worked out once, the results are the same.
class ShapeDistance {
 public:
  ShapeDistance(const ShapeDesc& shape, Vec2 position, float angle);
  float operator()(Vec2 point) const;

 private:
  const ShapeDesc& shape_;
  Vec2 position_;
  float c_, s_, c2_ = 1, s2_ = 0;
};

}  // namespace engine
