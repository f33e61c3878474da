#pragma once
// Hears the boat run into land. The physics reports no contacts to the game,
// but a hull stopped by a shore loses more speed in one step than thrust,
// drag, grip and the brake together ever take; that loss, above a knock a
// player would feel, plays the bump at the boat and shakes the pads, the
// harder the more speed the knock took. A bump rings once, not on every step
// it grinds along the shore.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace game {

class BoatImpact : public engine::Behaviour {
 public:
  // Metres a second lost in one fixed step.
  static constexpr float kKnock = 1.5f;
  static constexpr double kQuietSeconds = 1.0;
  // The knock that shakes the pads at full strength, and how long they shake.
  static constexpr float kFullRumbleKnock = 6.0f;
  static constexpr double kRumbleSeconds = 0.25;

  void OnEnable() override { known_ = false; }
  void FixedUpdate() override;

 private:
  bool known_ = false;
  engine::Vec2 last_{};
  double quietUntil_ = 0;
};

}  // namespace game
