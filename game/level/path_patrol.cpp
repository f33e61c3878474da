/*
 * Turns a travelled distance into a point on a closed loop and moves the object there each fixed
 * step.
 */
#include "game/level/path_patrol.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"

namespace game {

PathPatrol::PathPatrol(std::vector<engine::Vec2> points, float speed) : points_(std::move(points)), speed_(speed) {
  for (std::size_t i = 0; i < points_.size(); ++i)
    loopLength_ += (points_[(i + 1) % points_.size()] - points_[i]).Length();
}

engine::Vec2 PathPatrol::PointAt(float distance) const {
  if (points_.empty()) return {};
  if (loopLength_ <= 0) return points_.front();
  // With two points 10 apart the loop is 20: distance 35 wraps to 15, and the 5 left after the
  // first side lands halfway back.
  float d = std::fmod(distance, loopLength_);
  if (d < 0) d += loopLength_;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const engine::Vec2 a = points_[i], b = points_[(i + 1) % points_.size()];
    const float len = (b - a).Length();
    if (d <= len && len > 0) return a + (b - a) * (d / len);
    d -= len;
  }
  return points_.front();
}

void PathPatrol::Place() {
  engine::Transform& t = GetTransform();
  const engine::Vec2 p = PointAt(travelled_);
  const engine::Vec2 ahead = PointAt(travelled_ + 0.5f);
  const engine::Vec3 old = t.Position();
  t.SetPosition({p.x, old.y, p.y});
  // Just before a two-point patrol turns, the point ahead can fold back onto the current one; the
  // old heading then stays.
  if ((ahead - p).Length() > 1e-4f) t.LookAt({ahead.x, old.y, ahead.y});
}

void PathPatrol::Awake() { Place(); }

void PathPatrol::FixedUpdate() {
  travelled_ += speed_ * float(engine::Clock::kFixedStep);
  // Folding back after many laps keeps the float fine enough to register small steps.
  if (loopLength_ > 0 && travelled_ > loopLength_ * 1000) travelled_ = std::fmod(travelled_, loopLength_);
  Place();
}

}  // namespace game
