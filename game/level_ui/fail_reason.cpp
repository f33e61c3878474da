#include "game/level_ui/fail_reason.h"

#include "engine/ui/text.h"
#include "game/core/play_state.h"

namespace game {

void FailReason::Report(const std::string& reason) {
  if (LevelOver() || !ReasonText) return;
  ReasonText->SetText(reason);
}

void FailReason::Awake() { Instance = this; }

}  // namespace game
