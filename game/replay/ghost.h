#pragma once
// The ghost of a best run: its boat and its rescuer drawn see-through where
// they were at the same moment of that run, from the run's recorded poses. It
// has no body, no collider and no sound, so it touches nothing: no zone sees
// it, no counter counts it, the camera does not follow it. So that it can be
// chased, a badge ("GhostIndicator", an engine::EdgeIndicator) names it
// "Best run" beside it while the view shows it and points at it from the
// edge while it does not, in every phase of play but behind the fades.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"
#include "game/replay/replay_file.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

namespace game {

class Ghost : public engine::Behaviour {
 public:
  static constexpr float kOpacity = 0.45f;
  static constexpr const char* kCaption = "Best run";

  // Makes "Ghost" with "GhostBoat" and "GhostRescuer" in the scene on show,
  // dressed as the play scene's boat and rescuer; the poses start now.
  static Ghost& Spawn(engine::Runtime& rt, std::vector<ReplayPose> poses);

  void Update() override;

 private:
  std::vector<ReplayPose> poses_;
  double startedAt_ = 0;
  engine::WeakRef<engine::GameObject> boat_;
  engine::WeakRef<engine::GameObject> rescuer_;
  engine::WeakRef<engine::GameObject> badge_;
};

}  // namespace game
