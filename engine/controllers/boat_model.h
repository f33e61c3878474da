#pragma once
// A top-down boat on a dynamic body: thrust along the bow, quadratic drag that
// balances full thrust at the top speed, braking, lateral grip that bleeds off
// the sideways slide, and turning that grows with speed (a boat at rest cannot
// turn). Positive steer turns to starboard (clockwise seen from above).
#include "engine/physics/body_id.h"

namespace engine {

class PhysicsWorld;

// How a boat handles; the game gives each of its boats one.
struct BoatTuning {
  float maxSpeed = 0;  // units/s at full throttle on open water
  float acceleration = 0;  // units/s² at full throttle from rest
  float brake = 0;  // units/s² when braking or throttling against the motion
  float reverseFraction = 0;  // share of the thrust that goes astern
  float coastDrag = 0;  // 1/s, what slows a boat with the throttle released
  float turnRate = 0;  // rad/s at full steer once at turning speed
  float turnSpeed = 0;  // share of maxSpeed at which turning reaches full rate
  float grip = 0;  // share of the sideways velocity removed each 0.02 s step
  float mass = 0;
};

struct BoatInput {
  float throttle = 0;  // −1 astern .. 1 ahead
  float steer = 0;  // −1 port .. 1 starboard
  bool brake = false;  // slows hard whatever the throttle says
};

class BoatModel {
 public:
  // Sets the body's mass from the tuning.
  BoatModel(PhysicsWorld& world, BodyId body, const BoatTuning& tuning);

  void SetInput(const BoatInput& input);
  const BoatInput& Input() const { return input_; }
  const BoatTuning& Tuning() const { return tuning_; }
  void SetTuning(const BoatTuning& tuning);
  BodyId Body() const { return body_; }

  // Once per fixed step, before PhysicsWorld::Step.
  void FixedUpdate(float dt);

  // Speed along the bow; negative when going astern.
  float ForwardSpeed() const;

 private:
  PhysicsWorld& world_;
  BodyId body_;
  BoatTuning tuning_;
  BoatInput input_;
};

}  // namespace engine
