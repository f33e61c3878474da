/*
 * Carries an object's body settings and motion calls to the physics world. A new category, type or
 * fixed rotation is stored and announced to PhysicsSystem, while damping and mass are stored and
 * written straight to the live body. Velocity, force and impulse calls keep nothing here: they
 * find the body and the world through the current Runtime and forward.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"

namespace engine {

void RigidBody::Changed() { PhysicsSystem::ComponentChanged(*this); }

// Setting the value it already has returns early, because a change here costs a new body and a new
// id.
void RigidBody::SetCategory(BodyCategory category) {
  if (category_ == category) return;
  category_ = category;
  Changed();
}

void RigidBody::SetType(BodyType type) {
  if (type_ == type) return;
  type_ = type;
  Changed();
}

void RigidBody::SetFixedRotation(bool fixed) {
  if (fixedRotation_ == fixed) return;
  fixedRotation_ = fixed;
  Changed();
}

void RigidBody::SetDamping(float linear, float angular) {
  linearDamping_ = linear;
  angularDamping_ = angular;
  World().SetDamping(Body(), linear, angular);
}

void RigidBody::SetMass(float mass) {
  mass_ = mass;
  World().SetMass(Body(), mass);
}

// Looked up on each call, since an id held here would go stale once the body is remade.
BodyId RigidBody::Body() const { return PhysicsSystem::Require(Runtime::Current()).BodyOf(Owner()); }

PhysicsWorld& RigidBody::World() const { return PhysicsSystem::Require(Runtime::Current()).World(); }

Vec2 RigidBody::Velocity() const { return World().Velocity(Body()); }
void RigidBody::SetVelocity(Vec2 velocity) { World().SetVelocity(Body(), velocity); }
float RigidBody::AngularVelocity() const { return World().AngularVelocity(Body()); }
void RigidBody::SetAngularVelocity(float radiansPerSecond) { World().SetAngularVelocity(Body(), radiansPerSecond); }
void RigidBody::AddForce(Vec2 force) { World().ApplyForce(Body(), force); }
void RigidBody::AddImpulse(Vec2 impulse) { World().ApplyImpulse(Body(), impulse); }

}  // namespace engine
