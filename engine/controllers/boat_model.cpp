/*
 * Turns throttle, steer and brake into motion of one physics body. FixedUpdate reads the velocity
 * and heading once, then applies thrust and drag as a force, grip and braking as one impulse, and
 * sets the turn rate outright. The last input stays in effect until SetInput replaces it.
 */
#include "engine/controllers/boat_model.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Below this forward speed a reversed throttle drives instead of braking.
constexpr float kDrivingAgainstMotion = 0.2f;

}  // namespace

BoatModel::BoatModel(PhysicsWorld& world, BodyId body, const BoatTuning& tuning)
    : world_(world), body_(body) {
  SetTuning(tuning);
}

void BoatModel::SetTuning(const BoatTuning& tuning) {
  tuning_ = tuning;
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
  // The bow turned a quarter clockwise: forward (0, 1) gives starboard (1, 0).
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
  // The cap keeps the quadratic term from going negative. With acceleration 4, vmax 10 and
  // coastDrag 1, coast is cut to 0.2 and quadratic is 0.02, so drag at speed 10 is (0.2 + 0.2) *
  // 10 = 4, equal to full thrust.
  const float coast = std::min(t.coastDrag, 0.5f * t.acceleration / vmax);
  const float quadratic = (t.acceleration - coast * vmax) / (vmax * vmax);
  const float dragPerSpeed = coast + quadratic * v.Length();
  world_.ApplyForce(body_, (forward * thrust - v * dragPerSpeed) * mass);

  Vec2 impulse = right * (-vSide * std::clamp(t.grip, 0.0f, 1.0f) * mass);
  if (braking > 0) {
    // Capped at the forward speed left, so braking ends at rest instead of pushing the boat the
    // other way.
    float dv = std::min(braking * dt, std::fabs(vForward));
    impulse = impulse + forward * (vForward > 0 ? -dv * mass : dv * mass);
  }
  world_.ApplyImpulse(body_, impulse);

  const float turnFull = std::max(t.turnSpeed * vmax, 0.1f);
  const float speedShare = std::min(std::fabs(vForward) / turnFull, 1.0f);
  // Going astern reverses the turn, as with a rudder. The minus sign below is there because
  // positive steer is clockwise while angles grow counter-clockwise.
  const float astern = vForward < 0 ? -1.0f : 1.0f;
  world_.SetAngularVelocity(body_, -input_.steer * t.turnRate * speedShare * astern);
}

}  // namespace engine
