#pragma once
// What a new body is. The physics plane is the world's x–z plane: a body's x is
// world x and its y is world z. Angles are radians counter-clockwise in that
// plane; a body's forward is its local +y, which is world +z at angle 0, so the
// world yaw in degrees (0 at +z, 90 at +x) is −angle × kRadToDeg.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision_table.h"
#include "engine/physics/shape_desc.h"

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDesc {
  BodyType type = BodyType::Static;
  // What it is to the others: a row of the world's CollisionTable.
  BodyCategory category = 0;
  Vec2 position{};
  float angle = 0;
  float linearDamping = 0;
  float angularDamping = 0;
  // When above 0, replaces the mass the shapes' densities give, keeping its spread.
  float mass = 0;
  bool fixedRotation = false;
  std::vector<ShapeDesc> shapes{};
  std::uintptr_t userData = 0;
};

}  // namespace engine
