#pragma once
// Passengers going aboard the driven boat: each waiting passenger is switched
// off and the boat's figure of the same name switched on. The boat does it when
// a passenger zone is held; the rescuer when the last person is seated on the
// dummy boat in the levels that hand over to the boat.
#include <string_view>

#include "game/core/object_ref.h"

namespace game {

// The direct child whose name is exactly `name` (no path lookup), or null.
engine::GameObject* ChildNamed(const engine::GameObject& parent, std::string_view name);

void BoardPassengers(const ObjRefs& passengers, const ObjRef& figures);

// The boat's and the rescuer's sound container: finds the child `container`,
// keeps it and its number of children, writes that number to the log, and sends
// each child's audio source to the sound manager's effects group.
void RouteSoundsToGameSound(engine::GameObject& owner, std::string_view container, ObjRef& found,
                            int& count);

}  // namespace game
