#pragma once
// What a rescue looks like on the display: the counter bumps (a short swell of
// its scale) and a "+1" (or "+2" for a boat pick-up) rises by it and fades. It
// watches PlayUI's count rather than taking part in it, so the counter's own
// rules stay PlayUI's. A rescue made behind a fade (passengers boarding) is
// celebrated once the fade has cleared. Both animations run on real time, like
// the panels'.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"
#include "engine/core/color.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class RescueFeedback : public engine::Behaviour {
 public:
  static constexpr float kBumpSeconds = 0.35f;
  static constexpr float kBumpScale = 1.6f;
  static constexpr float kPopSeconds = 1.0f;
  static constexpr float kPopRise = 60;  // canvas units

  // The counter's container, which bumps.
  ObjRef Counter;
  // The "+1" text, resting inactive at its starting point.
  engine::Text* Pop = nullptr;

  void Start() override;
  void LateUpdate() override;

 private:
  void Celebrate(int gained);

  int seen_ = 0;
  int pending_ = 0;
  engine::Vec3 popHome_{};
  engine::Color popColour_ = engine::Color::White();
  engine::Vec3 counterScale_{1, 1, 1};
  engine::TweenHandle bump_, pop_;
};

}  // namespace game
