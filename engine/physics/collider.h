#pragma once
// Shapes of the object's body, in world units in the object's x–z frame (x is
// right, y of the offset is forward). A solid collider shapes the object's own
// body; a trigger collider makes the object a zone. See physics_system.h.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class Collider : public Behaviour {
 public:
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The shape in the body's frame.
  virtual ShapeDesc Shape() const = 0;

  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }
  void OnDestroy() override { Changed(); }

 protected:
  explicit Collider(bool trigger) : trigger_(trigger) {}
  void Changed();

 private:
  bool trigger_;
  Vec2 offset_{};
};

class BoxCollider : public Collider {
 public:
  // Full width (x) and length (z).
  explicit BoxCollider(Vec2 size, bool trigger = false) : Collider(trigger), size_(size) {}
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  ShapeDesc Shape() const override;

 private:
  Vec2 size_;
};

class CircleCollider : public Collider {
 public:
  explicit CircleCollider(float radius, bool trigger = false) : Collider(trigger), radius_(radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDesc Shape() const override;

 private:
  float radius_;
};

class PolygonCollider : public Collider {
 public:
  // Convex, 3 to 8 corners (x, z) around the offset.
  explicit PolygonCollider(std::vector<Vec2> points, bool trigger = false)
      : Collider(trigger), points_(std::move(points)) {}
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  ShapeDesc Shape() const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace engine
