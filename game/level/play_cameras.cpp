#include "game/level/play_cameras.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "game/level/level_manager.h"

namespace game {

CameraFlight::CameraFlight(std::vector<engine::Vec3> points, float duration, engine::Vec3 lookAt)
    : points_(std::move(points)), duration_(duration), lookAt_(lookAt) {}

engine::Vec3 CameraFlight::PositionAt(double seconds) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || duration_ <= 0) return seconds <= 0 ? points_.front() : points_.back();
  const double share = std::clamp(seconds / duration_, 0.0, 1.0) * double(points_.size() - 1);
  const std::size_t i = std::min(std::size_t(share), points_.size() - 2);
  const float f = float(share - double(i));
  return points_[i] + (points_[i + 1] - points_[i]) * f;
}

void CameraFlight::Place() {
  engine::Transform& t = GetTransform();
  t.SetPosition(PositionAt(elapsed_));
  t.LookAt(lookAt_);
}

void CameraFlight::OnEnable() { Place(); }

void CameraFlight::Update() {
  elapsed_ += engine::Runtime::Current().GetClock().DeltaTime();
  Place();
}

void FollowCamera::LateUpdate() {
  LevelManager* director = LevelManager::Instance;
  if (!director || director->Boat < 0 || director->Boat >= LevelManager::kBoats) return;
  engine::GameObject* boat = director->Boats[std::size_t(director->Boat)].Get();
  if (!boat) return;
  const engine::Vec3 at = boat->GetTransform().Position();
  engine::Transform& t = GetTransform();
  t.SetPosition(at + offset_);
  t.LookAt(at);
}

}  // namespace game
