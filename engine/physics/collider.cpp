/*
 * Each setter stores its value and then reports the change, upon which PhysicsSystem reads Shape()
 * again and updates the object's bodies.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_system.h"

namespace engine {

void Collider::Changed() { PhysicsSystem::ComponentChanged(*this); }

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  Changed();
}

void Collider::SetOffset(Vec2 offset) {
  offset_ = offset;
  Changed();
}

void BoxCollider::SetSize(Vec2 size) {
  size_ = size;
  Changed();
}

// Size is the full width and length, the box takes half of each: 2 by 4 becomes 1 by 2.
ShapeDesc BoxCollider::Shape() const { return ShapeDesc::Box(size_ * 0.5f, Offset()); }

void CircleCollider::SetRadius(float radius) {
  radius_ = radius;
  Changed();
}

ShapeDesc CircleCollider::Shape() const { return ShapeDesc::Circle(radius_, Offset()); }

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Changed();
}

ShapeDesc PolygonCollider::Shape() const {
  ShapeDesc s = ShapeDesc::Polygon(points_);
  s.offset = Offset();
  return s;
}

}  // namespace engine
