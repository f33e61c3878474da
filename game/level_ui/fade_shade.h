#pragma once
// A full-screen fade drawn as a fade: while its object is on, its image's
// opacity goes from From to To over Seconds of game time (eased in and out),
// then stays. The phase changes switch the fade objects on and off as they
// always did; this only makes the dark come on and clear over that time
// instead of holding a black screen.
#include "engine/core/behaviour.h"

namespace game {

class FadeShade : public engine::Behaviour {
 public:
  FadeShade(float from, float to, double seconds) : from_(from), to_(to), seconds_(seconds) {}

  // The opacity `seconds` after the object came on.
  float OpacityAt(double seconds) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  float from_, to_;
  double seconds_;
  double age_ = 0;
};

}  // namespace game
