/*
 * Turns throttle, steer and brake input into motion of one body, once per fixed step. SetInput
 * stores clamped input; FixedUpdate reads it with the body's present velocity and heading, then
 * applies thrust and drag as a force, side grip and braking as one impulse, and steering as an
 * angular velocity. The force takes effect when the world next steps, so FixedUpdate belongs
 * before that step.
 */
#include "engine/physics/boat_model.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Below this forward speed a reversed throttle drives instead of braking.
constexpr float kDrivingAgainstMotion = 0.2f;

}  // namespace

BoatTuning BoatTuning::Preset(int index) {
  // Catalogue ratings (speed / acceleration / handling): 0.6/0.5/0.45,
  // 0.7/0.6/0.65, 0.8/0.75/0.8. Measured: 80 % of the top speed after 2.6, 2.2
  // and 1.7 s; a full-throttle, full-lock turn settles on radii of 7.0, 5.3, 4.3.
  static constexpr BoatTuning kPresets[] = {
      {.maxSpeed = 9.0f, .acceleration = 4.5f, .brake = 10.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
       .turnRate = 1.0f, .turnSpeed = 0.35f, .grip = 0.08f, .mass = 700.0f},
      {.maxSpeed = 11.0f, .acceleration = 6.5f, .brake = 12.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
       .turnRate = 1.5f, .turnSpeed = 0.35f, .grip = 0.12f, .mass = 600.0f},
      {.maxSpeed = 13.0f, .acceleration = 9.5f, .brake = 14.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
       .turnRate = 2.1f, .turnSpeed = 0.35f, .grip = 0.16f, .mass = 500.0f},
  };
  return kPresets[std::clamp(index, 0, 2)];
}

BoatModel::BoatModel(PhysicsWorld& world, BodyId body, const BoatTuning& tuning)
    : world_(world), body_(body) {
  SetTuning(tuning);
}

void BoatModel::SetTuning(const BoatTuning& tuning) {
  tuning_ = tuning;
  // A mass above 0 replaces what the shapes' densities give; 0 or less goes back to them.
  world_.SetMass(body_, tuning_.mass);
}

void BoatModel::SetInput(const BoatInput& input) {
  input_.throttle = std::clamp(input.throttle, -1.0f, 1.0f);
  input_.steer = std::clamp(input.steer, -1.0f, 1.0f);
  input_.brake = input.brake;
}

float BoatModel::ForwardSpeed() const { return Dot(world_.Velocity(body_), world_.Forward(body_)); }

void BoatModel::FixedUpdate(float dt) {
  if (!world_.IsEnabled(body_) || dt <= 0) return;
  const BoatTuning& t = tuning_;
  const float mass = world_.Mass(body_);
  const Vec2 forward = world_.Forward(body_);
  const Vec2 right{forward.y, -forward.x};
  const Vec2 v = world_.Velocity(body_);
  const float vForward = Dot(v, forward);
  const float vSide = Dot(v, right);

  float thrust = 0, braking = 0;
  if (input_.brake) {
    braking = t.brake;
  } else if (input_.throttle > 0) {
    if (vForward < -kDrivingAgainstMotion) braking = t.brake * input_.throttle;
    else thrust = t.acceleration * input_.throttle;
  } else if (input_.throttle < 0) {
    if (vForward > kDrivingAgainstMotion) braking = t.brake * -input_.throttle;
    else thrust = t.acceleration * t.reverseFraction * input_.throttle;
  }

  // Linear coast drag plus a quadratic term sized so that full thrust exactly
  // balances both at maxSpeed.
  const float vmax = std::max(t.maxSpeed, 0.1f);
  // The cap leaves at least half the thrust to the quadratic term, so that term stays positive.
  // First preset: coast is min(0.3, 0.25) = 0.25 and quadratic 2.25 / 81 = 0.028, so drag at speed
  // 9 is 0.5 × 9 = 4.5, the full acceleration.
  const float coast = std::min(t.coastDrag, 0.5f * t.acceleration / vmax);
  const float quadratic = (t.acceleration - coast * vmax) / (vmax * vmax);
  const float dragPerSpeed = coast + quadratic * v.Length();
  world_.ApplyForce(body_, (forward * thrust - v * dragPerSpeed) * mass);

  // Grip is a share per call, not per second: 0.08 leaves 92 % of the sideways speed after each
  // step.
  Vec2 impulse = right * (-vSide * std::clamp(t.grip, 0.0f, 1.0f) * mass);
  if (braking > 0) {
    // Capped at the present forward speed, so braking stops the boat and cannot throw it into
    // reverse.
    float dv = std::min(braking * dt, std::fabs(vForward));
    impulse = impulse + forward * (vForward > 0 ? -dv * mass : dv * mass);
  }
  world_.ApplyImpulse(body_, impulse);

  const float turnFull = std::max(t.turnSpeed * vmax, 0.1f);
  // The turn rate grows with speed up to turnFull: 0.35 × 9 = 3.15 for the first preset. A boat at
  // rest does not turn.
  const float speedShare = std::min(std::fabs(vForward) / turnFull, 1.0f);
  const float astern = vForward < 0 ? -1.0f : 1.0f;
  world_.SetAngularVelocity(body_, -input_.steer * t.turnRate * speedShare * astern);
}

}  // namespace engine
