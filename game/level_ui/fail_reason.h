#pragma once
// Why the level failed, in the text under the fail panel's own title. Whoever
// reports a failure says why on the way (FailLevel, play_ui.h); as with the
// outcome itself the first report wins, so a reason given once the level has
// ended is dropped.
#include <string>

#include "engine/core/behaviour.h"
#include "game/core/instance.h"

namespace engine {
class Text;
}

namespace game {

class FailReason : public engine::Behaviour {
 public:
  static inline SceneInstance<FailReason> Instance;
  // The countdown's reason.
  static constexpr const char* kTimeUp = "Time is up";

  engine::Text* ReasonText = nullptr;
  // "N m from the finish. Try again!"; keeps the text it was built with
  // where the distance is not known.
  engine::Text* HowCloseText = nullptr;
  // The ground metres from the player to the level's finish now, or below
  // zero when there is no telling (set by the play scene's builder).
  std::function<float()> MetresToFinish;

  // Shows `reason` unless the level has already ended.
  void Report(const std::string& reason);

  void Awake() override;
};

}  // namespace game
