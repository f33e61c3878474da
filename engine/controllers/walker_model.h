#pragma once
// The rescuer on foot: walks or sprints on land, swims (slower) wherever there is
// no land, turns to face where it goes and hops on request. The hop is cosmetic:
// a height that rises and falls while the body stays in the plane.
#include "engine/core/math.h"
#include "engine/physics/body_id.h"

namespace engine {

class PhysicsWorld;

struct WalkerTuning {
  float walkSpeed = 4.0f;         // units/s
  float sprintSpeed = 7.0f;
  float swimSpeed = 2.5f;
  float swimSprintSpeed = 3.5f;
  float acceleration = 40.0f;     // units/s² towards the wanted velocity
  float turnRate = 12.0f;         // rad/s
  float jumpHeight = 0.6f;        // units at the top of a hop
  float jumpDuration = 0.6f;      // s from take-off to landing
};

struct WalkerInput {
  Vec2 move{};          // plane direction; longer than 1 is cut to 1
  bool sprint = false;
  bool jump = false;    // starts a hop when on land and not already hopping
};

class WalkerModel {
 public:
  WalkerModel(PhysicsWorld& world, BodyId body, const WalkerTuning& tuning = {});

  void SetInput(const WalkerInput& input);
  const WalkerTuning& Tuning() const { return tuning_; }
  void SetTuning(const WalkerTuning& tuning) { tuning_ = tuning; }
  BodyId Body() const { return body_; }

  // Once per fixed step, before PhysicsWorld::Step.
  void FixedUpdate(float dt);

  // As of the last FixedUpdate.
  bool IsSwimming() const { return swimming_; }
  bool IsHopping() const { return hopTime_ >= 0; }
  float Height() const;
  float Speed() const;

 private:
  PhysicsWorld& world_;
  BodyId body_;
  WalkerTuning tuning_;
  WalkerInput input_;
  bool swimming_ = false;
  float hopTime_ = -1;
};

}  // namespace engine
