/*
 * Holds the single registered PlayState, from which Current and LevelOver answer.
 */
#include "game/core/play_state.h"

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"

namespace game {

namespace {

// The state is a raw pointer, so the weak owner beside it decides whether it may still be used.
struct Registration {
  engine::WeakRef<engine::Behaviour> owner;
  const PlayState* state = nullptr;
};

Registration& Registered() {
  static Registration r;
  return r;
}

}  // namespace

const char* PlayPhaseName(PlayPhase phase) {
  switch (phase) {
    case PlayPhase::Opening: return "opening";
    case PlayPhase::OnFoot: return "on foot";
    case PlayPhase::Boat: return "boat";
    case PlayPhase::Outcome: return "outcome";
  }
  return "?";
}

const PlayState* PlayState::Current() {
  const Registration& r = Registered();
  return r.owner ? r.state : nullptr;
}

// A later registration replaces the earlier one, whether or not its owner still exists.
void PlayState::Register(engine::Behaviour& self, const PlayState& state) { Registered() = {&self, &state}; }

bool LevelOver() {
  const PlayState* play = PlayState::Current();
  return play && play->Phase() == PlayPhase::Outcome;
}

}  // namespace game
