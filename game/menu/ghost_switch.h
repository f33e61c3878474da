#pragma once
// The settings' switch for the ghost of a best run (ghost.h of the replays):
// its caption reads "Ghost: On" or "Ghost: Off" as PrefKeys::GHOST holds it,
// and a press flips it. The switch takes effect at once, as a switch does; it
// is flushed with the store's next flush.
#include "engine/core/behaviour.h"

namespace engine {
class Text;
}

namespace game {

class GhostSwitch : public engine::Behaviour {
 public:
  engine::Text* Caption = nullptr;

  static bool GhostOn();
  void OnGhostToggleClick();
  void OnEnable() override;

 private:
  void Show();
};

}  // namespace game
