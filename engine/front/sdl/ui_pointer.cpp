#include "engine/front/sdl/ui_pointer.h"

#include "engine/input/input.h"
#include "engine/ui/ui_hit_test.h"

namespace engine {

void UiPointer::Update(const Input& input) {
  const Vec2 p = input.PointerPosition();
  const UiHit hit = HitTest(p);
  if (input.PointerPressed()) {
    pressed_ = hit.button;
    dragged_ = hit.slider;
  }
  if (Slider* s = dragged_.Get(); s && (input.PointerHeld() || input.PointerReleased())) s->DragTo(p);
  pressedOver_ = pressed_ && hit.button == pressed_.Get();
  hovered_ = input.PointerHeld() ? nullptr : hit.button;
  if (input.PointerReleased()) {
    if (Button* b = pressed_.Get(); b && pressedOver_) b->Press();
    pressed_.Reset();
    dragged_.Reset();
    pressedOver_ = false;
  }
}

}  // namespace engine
