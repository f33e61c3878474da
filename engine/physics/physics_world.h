#pragma once
// The top-down physics world: Box2D with zero gravity, stepped by the caller in
// fixed steps, plus zone overlap reports and the land query the swimmer needs.
//
// Overlaps are not taken from Box2D's contacts (those only exist when a dynamic
// body takes part): after each step every enabled zone queries the boats and
// walkers under its shapes, whatever their body types. The sorted pair set is
// diffed with the previous step's into Events().
//
// A body or zone that is destroyed or disabled leaves the pair set at once.
// DestroyBody and SetEnabled(false) return the Exit events of the pairs that
// ended (ids in them may already be stale); those pairs never appear in a later
// step's events. Events() is left as the step made it, so whoever dispatches it
// checks IsValid and IsEnabled before each event to honour a removal made while
// dispatching.
//
// Nothing here runs user code inside Box2D, so every call is allowed between
// steps. Calls with a stale id do nothing and getters return zero values.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/math.h"
#include "engine/physics/body_desc.h"
#include "engine/physics/body_id.h"
#include "engine/physics/collision_table.h"
#include "engine/physics/overlap_event.h"
#include "engine/physics/shape_desc.h"

namespace engine {

class PhysicsWorld {
 public:
  // The step the frame loop runs physics at, as a float for Box2D.
  static constexpr float kFixedStep = static_cast<float>(Clock::kFixedStep);
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // Bodies may be made once the game's collision table is given.
  PhysicsWorld();
  explicit PhysicsWorld(const CollisionTable& table);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Before the first body; a change while bodies exist is a program fault.
  void SetCollisionTable(const CollisionTable& table);
  const CollisionTable& Table() const;

  // A bad shape is a program fault (engine/core/fault.h), named: thrown in
  // debug builds and tests; in release logged once and the shape left out.
  [[nodiscard]] BodyId CreateBody(const BodyDesc& desc);
  std::vector<OverlapEvent> DestroyBody(BodyId body);
  bool IsValid(BodyId body) const;
  std::size_t BodyCount() const;

  // A bad shape is a program fault, as for CreateBody.
  void AddShape(BodyId body, const ShapeDesc& shape);
  void ClearShapes(BodyId body);

  std::vector<OverlapEvent> SetEnabled(BodyId body, bool enabled);
  bool IsEnabled(BodyId body) const;

  BodyType Type(BodyId body) const;
  BodyCategory Category(BodyId body) const;
  std::uintptr_t UserData(BodyId body) const;
  void SetUserData(BodyId body, std::uintptr_t data);

  Vec2 Position(BodyId body) const;
  float Angle(BodyId body) const;
  void SetTransform(BodyId body, Vec2 position, float angle);
  void SetPosition(BodyId body, Vec2 position);
  void SetAngle(BodyId body, float angle);
  // The body's local +y in the plane.
  Vec2 Forward(BodyId body) const;

  Vec2 Velocity(BodyId body) const;
  void SetVelocity(BodyId body, Vec2 velocity);
  float AngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, float radiansPerSecond);
  void SetDamping(BodyId body, float linear, float angular);
  float Mass(BodyId body) const;
  void SetMass(BodyId body, float mass);

  // Forces and torques act during the next Step; impulses change velocity at once.
  void ApplyForce(BodyId body, Vec2 force);
  void ApplyImpulse(BodyId body, Vec2 impulse);
  void ApplyTorque(BodyId body, float torque);
  void ApplyAngularImpulse(BodyId body, float impulse);

  // One step of `dt` seconds; Events() then holds that step's reports.
  void Step(float dt = kFixedStep);
  const std::vector<OverlapEvent>& Events() const;
  bool IsOverlapping(BodyId body, BodyId zone) const;

  // Whether the point lies in a shape of an enabled body of a land category.
  bool IsOnLand(Vec2 point) const;

  // A hash of every body's pose and velocity and of the overlaps, bit
  // for bit, in slot order: two runs that agree here are in the same state.
  std::uint64_t StateHash() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
