#pragma once
// Puts its object into the physics world as a moving body: dynamic bodies move
// the object, kinematic ones follow it. The body's shapes are the solid
// colliders on the same object. Settings may change at any time; a new type,
// category or fixed rotation makes a new body (and a new Body() id).
#include "engine/core/behaviour.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"

namespace engine {

class PhysicsWorld;

class RigidBody : public Behaviour {
 public:
  explicit RigidBody(BodyCategory category, BodyType type = BodyType::Dynamic)
      : category_(category), type_(type) {}

  BodyCategory Category() const { return category_; }
  void SetCategory(BodyCategory category);
  BodyType Type() const { return type_; }
  void SetType(BodyType type);
  float LinearDamping() const { return linearDamping_; }
  float AngularDamping() const { return angularDamping_; }
  void SetDamping(float linear, float angular);
  // 0 takes the mass from the colliders' densities.
  float MassSetting() const { return mass_; }
  void SetMass(float mass);
  bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);

  // Null until the object is first active in a live scene.
  BodyId Body() const;
  PhysicsWorld& World() const;

  // Plane vectors: x is world x, y is world z.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;
  void SetAngularVelocity(float radiansPerSecond);
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);

  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }
  void OnDestroy() override { Changed(); }

 private:
  void Changed();

  BodyCategory category_;
  BodyType type_;
  float linearDamping_ = 0, angularDamping_ = 0, mass_ = 0;
  bool fixedRotation_ = false;
};

}  // namespace engine
