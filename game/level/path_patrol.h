#pragma once
// Moves its object round a closed path of points in the x–z plane at a steady
// speed, in the fixed step so that a patrol is the same on every run and at any
// frame rate. The fin whale is a danger zone on such a path; two points make it
// swim back and forth. The height of the object is kept.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace game {

class PathPatrol : public engine::Behaviour {
 public:
  PathPatrol(std::vector<engine::Vec2> points, float speed);

  const std::vector<engine::Vec2>& Points() const { return points_; }
  float Speed() const { return speed_; }
  // Distance travelled along the loop so far, in units.
  float Travelled() const { return travelled_; }
  // Where the patrol is after `distance` units from the first point.
  engine::Vec2 PointAt(float distance) const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  void Place();

  std::vector<engine::Vec2> points_;
  float speed_;
  float loopLength_ = 0;
  float travelled_ = 0;
};

}  // namespace game
