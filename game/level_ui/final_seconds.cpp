/*
 * Start remembers the clock's scale and digit colour; LateUpdate then reads PlayUI's countdown,
 * switches the warning look on or off and sizes the clock from that saved scale.
 */
#include "game/level_ui/final_seconds.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/level_ui/play_ui.h"

namespace game {

void FinalSeconds::Start() {
  if (Digits) digits_ = Digits->GetColor();
  if (engine::GameObject* clock = Clock.Get()) scale_ = clock->GetTransform().LocalScale();
}

void FinalSeconds::LateUpdate() {
  const PlayUI* ui = PlayUI::Instance;
  engine::GameObject* clock = Clock.Get();
  if (!ui || !clock || LevelOver()) return;
  const bool last = ui->CountdownStarted() && ui->LevelTime < kFrom;
  const double now = Rt().GetClock().RealTime();
  if (last != on_) {
    on_ = last;
    if (Digits) Digits->SetColor(on_ ? kWarning : digits_);
    if (!on_) clock->GetTransform().SetLocalScale(scale_);
  }
  if (!on_) return;
  if (ui->LevelTime != lastLeft_) {
    lastLeft_ = ui->LevelTime;
    tickAt_ = now;
  }
  const float since = tickAt_ < 0 ? 1.0f : float(std::clamp((now - tickAt_) / kPulseSeconds, 0.0, 1.0));
  // Multiplies the saved scale, not the current one, so nothing accumulates: 1.45 times at the
  // tick, about 1.34 halfway through the pulse, 1.3 at its end.
  const float grow = kGrow + kPulse * (1.0f - since) * (1.0f - since);
  clock->GetTransform().SetLocalScale(scale_ * grow);
}

}  // namespace game
