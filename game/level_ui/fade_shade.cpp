/*
 * Ages from zero at each enable and writes the eased opacity to the alpha of its own object's
 * image, keeping the colour.
 */
#include "game/level_ui/fade_shade.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"

namespace game {

float FadeShade::OpacityAt(double seconds) const {
  // A quarter of the way, t = 0.25 eases to about 0.156; a zero duration goes straight to the end
  // value.
  const float t = seconds_ > 0 ? float(std::clamp(seconds / seconds_, 0.0, 1.0)) : 1.0f;
  const float eased = t * t * (3 - 2 * t);
  return from_ + (to_ - from_) * eased;
}

void FadeShade::Apply() {
  if (auto* image = Owner().GetComponent<engine::Image>()) {
    engine::Color c = image->GetColor();
    c.a = OpacityAt(age_);
    image->SetColor(c);
  }
}

void FadeShade::OnEnable() {
  age_ = 0;
  Apply();
}

void FadeShade::Update() {
  age_ += Rt().GetClock().DeltaTime();
  Apply();
}

}  // namespace game
