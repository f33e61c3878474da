/*
 * Drives one body towards a wanted velocity and runs a hop timer beside it. FixedUpdate first asks
 * the world whether the body is on land, since both the hop and the choice of speed depend on it,
 * then sets the velocities directly. hopTime_ is negative when no hop runs, otherwise the seconds
 * since take-off.
 */
#include "engine/controllers/walker_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Stick noise below this neither moves nor turns the rescuer.
constexpr float kDeadZone = 0.05f;

// Makes turns take the short way round: a difference of 270 degrees becomes -90. fmod keeps the
// sign of its argument, hence the added full turn for negatives.
float WrapAngle(float a) {
  constexpr float kPi = std::numbers::pi_v<float>;
  a = std::fmod(a + kPi, 2 * kPi);
  return (a < 0 ? a + 2 * kPi : a) - kPi;
}

}  // namespace

WalkerModel::WalkerModel(PhysicsWorld& world, BodyId body, const WalkerTuning& tuning)
    : world_(world), body_(body), tuning_(tuning) {}

void WalkerModel::SetInput(const WalkerInput& input) {
  input_ = input;
  float len = input_.move.Length();
  if (len > 1) input_.move = input_.move * (1 / len);
}

float WalkerModel::Height() const {
  if (hopTime_ < 0 || tuning_.jumpDuration <= 0) return 0;
  float s = std::clamp(hopTime_ / tuning_.jumpDuration, 0.0f, 1.0f);
  // A parabola that is 0 at both ends and reaches jumpHeight at s = 0.5.
  return 4 * tuning_.jumpHeight * s * (1 - s);
}

float WalkerModel::Speed() const { return world_.Velocity(body_).Length(); }

void WalkerModel::FixedUpdate(float dt) {
  if (!world_.IsEnabled(body_) || dt <= 0) return;
  const WalkerTuning& t = tuning_;
  swimming_ = !world_.IsOnLand(world_.Position(body_));

  if (hopTime_ >= 0) {
    hopTime_ += dt;
    // The small tolerance keeps rounding in the summed steps from adding an extra one.
    if (hopTime_ >= t.jumpDuration - 1e-4f) hopTime_ = -1;
  } else if (input_.jump && !swimming_) {
    hopTime_ = 0;
  }

  const bool moving = input_.move.Length() > kDeadZone;
  const float speed = swimming_ ? (input_.sprint ? t.swimSprintSpeed : t.swimSpeed)
                                : (input_.sprint ? t.sprintSpeed : t.walkSpeed);
  const Vec2 wanted = moving ? input_.move * speed : Vec2{};
  const Vec2 v = world_.Velocity(body_);
  Vec2 change = wanted - v;
  const float maxChange = t.acceleration * dt;
  if (float len = change.Length(); len > maxChange) change = change * (maxChange / len);
  world_.SetVelocity(body_, v + change);

  float turn = 0;
  if (moving) {
    // Forward is local +y, so facing (x, y) is the angle atan2(−x, y).
    float facing = std::atan2(-input_.move.x, input_.move.y);
    float delta = WrapAngle(facing - world_.Angle(body_));
    // delta / dt would close the gap in exactly one step, so the turn ends without overshooting.
    turn = std::clamp(delta / dt, -t.turnRate, t.turnRate);
  }
  world_.SetAngularVelocity(body_, turn);
}

}  // namespace engine
