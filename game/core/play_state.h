#pragma once
// One place to ask about play: where the player is in the level under way,
// whether a fade is on, and what the player steers. The level director
// implements it (LevelManager) and registers as it wakes; everything else in
// a level asks here, below the director or beside it: the interface, the
// hazards, the replays, the autopilot and its runner. Nobody infers the phase
// from the fade objects or from GameManager::IsGameEnded.
namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

// Where the player is in a level. The director is the only one that moves it:
// the opening until the first on-foot step, then on foot or in the boat as
// each phase change's dark step switches over, and the outcome once the level
// has its first complete or fail (GameManager::IsGameEnded, the interface's
// record of it). A fade is not a phase: the boat's boarding fades inside the
// boat phase, and a phase change may start while another is still fading.
enum class PlayPhase { Opening, OnFoot, Boat, Outcome };

const char* PlayPhaseName(PlayPhase phase);

class PlayState {
 public:
  // The director of the level under way; null outside a level.
  static const PlayState* Current();

  virtual PlayPhase Phase() const = 0;
  // A fade is under way: a phase change or the boat's boarding, from the dark
  // coming on until the clearing has gone.
  virtual bool FadeOn() const = 0;
  // What the player steers: the rescuer on foot, the selected boat in the
  // boat, still the last of them at the outcome; null in the opening.
  virtual engine::GameObject* ControlTarget() const = 0;

 protected:
  ~PlayState() = default;
  // Called by the director as it wakes; it stays current until `self` is destroyed.
  static void Register(engine::Behaviour& self, const PlayState& state);
};

// Whether the level under way has its outcome (false outside a level).
bool LevelOver();

}  // namespace game
