#pragma once
// Keeps the edge indicator on the object beside it (engine::EdgeIndicator) on
// the guidance arrow's current target, reckoned from whatever the arrow follows,
// in every phase: the director switches the arrow itself off in the boat, but
// its target and follow point still say where the player is headed. The
// indicator rests while the level has no target yet, behind the phase fades,
// and once the outcome is in.
#include <map>
#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

class GuidanceIndicator : public engine::Behaviour {
 public:
  // The indicator's word for a target, by the target's tag (a marker such as
  // the seat on the parked boat is "Untagged"); other tags get none.
  std::map<std::string, std::string, std::less<>> Captions;

  void LateUpdate() override;
};

// How far a target reaches round its centre on the ground (metres): its
// zone's shape or its picture, whichever is larger; 2 m when it has neither.
float ReachOf(const engine::GameObject& obj);

}  // namespace game
