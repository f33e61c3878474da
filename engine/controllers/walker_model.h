#pragma once
// The rescuer on foot: walks or sprints on land, swims (slower) wherever there is
// no land, turns to face where it goes and hops on request. The hop is cosmetic:
// a height that rises and falls while the body stays in the plane.
#include "engine/core/math.h"
#include "engine/physics/body_id.h"

namespace engine {

class PhysicsWorld;

// How the walker moves; the game gives its rescuer one.
struct WalkerTuning {
  float walkSpeed = 0;  // units/s
  float sprintSpeed = 0;
  float swimSpeed = 0;
  float swimSprintSpeed = 0;
  float acceleration = 0;  // units/s² towards the wanted velocity
  float turnRate = 0;  // rad/s
  float jumpHeight = 0;  // units at the top of a hop
  float jumpDuration = 0;  // s from take-off to landing
};

struct WalkerInput {
  Vec2 move{};          // plane direction; longer than 1 is cut to 1
  bool sprint = false;
  bool jump = false;    // starts a hop when on land and not already hopping
};

class WalkerModel {
 public:
  WalkerModel(PhysicsWorld& world, BodyId body, const WalkerTuning& tuning);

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
