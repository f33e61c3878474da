#pragma once
// The last seconds of the countdown, seen: from kFrom seconds left the clock
// grows to kGrow of its size and its digits turn the warning colour, and each
// second that goes swells it by kPulse more for an instant. It watches PlayUI's
// countdown and changes only how the clock looks; the countdown's texts,
// timings and its tick sound stay PlayUI's. Once the level has ended the clock
// is left as it stands.
#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class FinalSeconds : public engine::Behaviour {
 public:
  static constexpr int kFrom = 10;
  static constexpr float kGrow = 1.3f, kPulse = 0.15f;
  static constexpr double kPulseSeconds = 0.35;
  static constexpr engine::Color kWarning{1.0f, 0.42f, 0.25f, 1};

  // The countdown's container, which grows, and its digits.
  ObjRef Clock;
  engine::Text* Digits = nullptr;

  bool Warning() const { return on_; }

  void Start() override;
  void LateUpdate() override;

 private:
  bool on_ = false;
  int lastLeft_ = -1;
  double tickAt_ = -1;
  engine::Color digits_{};
  engine::Vec3 scale_{1, 1, 1};
};

}  // namespace game
