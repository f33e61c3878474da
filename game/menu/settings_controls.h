#pragma once
// What the two settings panels (the menu's pop-up and SettingsView) do to
// their controls alike: a volume slider loaded with a value and listened to,
// and a set of glows of which one is lit.
#include <functional>
#include <initializer_list>

#include "game/core/object_ref.h"

namespace engine {
class Slider;
}

namespace game {

// One listener however often a panel opens; the value is set before it
// listens, so loading a stored value is not heard as a move.
void BindVolume(engine::Slider* slider, float value, std::function<void()> moved);

// Lights `on` and puts the other glows of `glows` out.
void LightOnly(const ObjRef& on, std::initializer_list<const ObjRef*> glows);

}  // namespace game
