/*
 * Turns the pointers of one frame into button presses and slider drags. Update remembers what each
 * pointer went down on, keyed by pointer id, and compares it with what lies under the pointer now.
 * The targets are weak references, so an element destroyed during a press is simply no longer
 * found.
 */
#include "engine/front/sdl/ui_pointer.h"

#include "engine/input/input.h"
#include "engine/ui/ui_hit_test.h"

namespace engine {

const Button* UiPointer::Pressed() const {
  for (const auto& [id, press] : presses_)
    if (press.over && press.button) return press.button.Get();
  return nullptr;
}

const Button* UiPointer::Hovered() const {
  if (hoverAt_) {
    hovered_ = HitTest(*hoverAt_).button;
    hoverAt_.reset();
  }
  return hovered_.Get();
}

void UiPointer::Update(const Input& input) {
  hovered_.Reset();
  hoverAt_.reset();
  for (const Pointer& p : input.Pointers()) {
    if (!p.held && !p.released && !(p.id == Input::kMouse)) continue;
    if (p.id == Input::kMouse && !p.held && !p.released && !p.pressed && !presses_.count(p.id)) {
      hoverAt_ = p.position;
      continue;
    }
    const UiHit hit = HitTest(p.position);
    // The targets are fixed at the press; sliding onto another button later does not change them.
    if (p.pressed) presses_[p.id] = {hit.button, hit.slider, false};
    if (p.id == Input::kMouse && !p.held) hovered_ = hit.button;
    auto it = presses_.find(p.id);
    if (it == presses_.end()) continue;
    Press& press = it->second;
    if (Slider* s = press.slider.Get(); s && (p.held || p.released)) s->DragTo(p.position);
    press.over = press.button && hit.button == press.button.Get();
    if (p.released || !p.held) {
      // A pointer that is neither held nor released has its press forgotten without pressing the
      // button.
      if (Button* b = press.button.Get(); b && press.over && p.released) b->Press();
      presses_.erase(it);
    }
  }
  // Fingers gone without a release (a lost frame) press nothing.
  std::erase_if(presses_, [&input](const auto& entry) {
    for (const Pointer& p : input.Pointers())
      if (p.id == entry.first) return false;
    return true;
  });
}

}  // namespace engine
