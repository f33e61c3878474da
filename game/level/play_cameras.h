#pragma once
// The play scene's two cameras, as objects the window's world view can follow:
// each level's opening flight and the camera that rides behind the driven boat.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/core/object_ref.h"

namespace game {

// Flies from the first point through the others in `duration` seconds of game
// time from its first activation, facing `lookAt`, then stays at the last.
class CameraFlight : public engine::Behaviour {
 public:
  CameraFlight(std::vector<engine::Vec3> points, float duration, engine::Vec3 lookAt);

  engine::Vec3 PositionAt(double seconds) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Place();

  std::vector<engine::Vec3> points_;
  float duration_;
  engine::Vec3 lookAt_;
  double elapsed_ = 0;
};

// Keeps `offset` (world axes) from the selected boat of the level director,
// facing it.
class FollowCamera : public engine::Behaviour {
 public:
  explicit FollowCamera(engine::Vec3 offset) : offset_(offset) {}

  void LateUpdate() override;

 private:
  engine::Vec3 offset_;
};

}  // namespace game
