#pragma once
// Scene-object fields of behaviours. A zone or figure may be destroyed while a
// behaviour still names it, so fields hold weak references that read as null
// afterwards instead of dangling.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/weak_ref.h"

namespace game {

using ObjRef = engine::WeakRef<engine::GameObject>;
using ObjRefs = std::vector<ObjRef>;

// Switches the object on or off when it still exists.
inline void SetActive(const ObjRef& ref, bool active) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(active);
}

inline bool IsActive(const ObjRef& ref) {
  engine::GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy();
}

}  // namespace game
