/*
 * Multiplies the enabled opacities from an element up to its root; a missing or disabled one
 * changes nothing.
 */
#include "engine/ui/ui_opacity.h"

#include "engine/core/game_object.h"

namespace engine {

float ComposedOpacity(const GameObject& obj) {
  float value = 1;
  for (const GameObject* o = &obj; o; o = o->Parent())
    if (const UiOpacity* u = o->GetComponent<UiOpacity>(); u && u->Enabled()) value *= u->Value();
  return value;
}

}  // namespace engine
