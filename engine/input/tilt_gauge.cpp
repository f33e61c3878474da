/*
 * Adds the device's tilt to the steer and slides the mark by it: a tilt of 0.5 on a gauge 200 wide
 * puts it at 50.
 */
#include "engine/input/tilt_gauge.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void TiltGauge::Contribute(const Input& input, ControlAxes& axes) {
  AddAxis(axes.steer, input.Tilt());
  GameObject* mark = Owner().Find(kMark);
  const UiRect* rect = Owner().GetComponent<UiRect>();
  if (!mark || !rect) return;
  const Vec3 at{input.Tilt() * rect->Size().x * 0.5f, 0, 0};
  if (!(mark->GetTransform().LocalPosition() == at)) mark->GetTransform().SetLocalPosition(at);
}

}  // namespace engine
