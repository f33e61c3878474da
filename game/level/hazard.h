#pragma once
// What a "GameOVer" zone is, in the words the fail panel uses when the level is
// lost there. The play-scene builder puts one on each such zone.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class Hazard : public engine::Behaviour {
 public:
  static constexpr const char* kUnnamed = "You ran into danger";

  explicit Hazard(std::string reason) : reason_(std::move(reason)) {}
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// The zone's reason, or the unnamed danger's.
std::string FailReasonOf(const engine::GameObject& zone);

// The rescuer or the boat ran into the danger: the pads shake hard (while the
// level is still being played) and the level fails with the zone's reason.
inline constexpr float kHazardRumble = 1.0f;
inline constexpr double kHazardRumbleSeconds = 0.6;
void HitHazard(const engine::GameObject& zone);

}  // namespace game
