/*
 * Writes the reason for a failure and, where it can be measured, the rounded distance to the
 * finish.
 */
#include "game/level_ui/fail_reason.h"

#include <cmath>

#include "engine/i18n/message.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"

namespace game {

void FailReason::Report(const std::string& reason) {
  if (LevelOver() || !ReasonText) return;
  ReasonText->SetText(reason);
  // Without a callback, -1 stands for unknown and HowCloseText is left alone.
  const float metres = MetresToFinish ? MetresToFinish() : -1.0f;
  if (HowCloseText && metres >= 0)
    HowCloseText->SetMessage(engine::Tr("{1} m from the finish. Try again!", std::to_string(int(std::lround(metres)))));
}

void FailReason::Awake() { Instance = this; }

}  // namespace game
