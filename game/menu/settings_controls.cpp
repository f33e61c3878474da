/*
 * Rebinds sliders by clearing their listeners, setting the value and listening again, and picks
 * the lit glow by address.
 */
#include "game/menu/settings_controls.h"

#include "engine/ui/slider.h"

namespace game {

void BindVolume(engine::Slider* slider, float value, std::function<void()> moved) {
  if (!slider) return;
  slider->RemoveAllListeners();
  slider->SetValue(value);
  slider->AddListener([moved = std::move(moved)](float) { moved(); });
}

void LightOnly(const ObjRef& on, std::initializer_list<const ObjRef*> glows) {
  // `on` must be the very object listed in `glows`; an equal copy would put them all out.
  for (const ObjRef* glow : glows) SetActive(*glow, glow == &on);
}

}  // namespace game
