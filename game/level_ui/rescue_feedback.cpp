/*
 * Polls the rescue total every LateUpdate, adds any increase to a pending sum, and celebrates the
 * whole sum once no fade is on. Start records the total and the resting scale, position and
 * colour. Both tweens compute from those resting values, so one that is cut short and restarted
 * never drifts.
 */
#include "game/level_ui/rescue_feedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/level_ui/play_ui.h"

namespace game {

void RescueFeedback::Start() {
  if (PlayUI::Instance) seen_ = PlayUI::Instance->TotalRescued;
  if (engine::GameObject* counter = Counter.Get()) counterScale_ = counter->GetTransform().LocalScale();
  if (Pop) {
    popHome_ = Pop->GetTransform().LocalPosition();
    popColour_ = Pop->GetColor();
  }
}

void RescueFeedback::LateUpdate() {
  const PlayUI* ui = PlayUI::Instance;
  if (!ui) return;
  // The sum is kept through a fade: a gain of 1 and then of 2 shows as a single "+3". A total that
  // drops counts as no gain.
  pending_ += std::max(0, ui->TotalRescued - seen_);
  seen_ = ui->TotalRescued;
  if (pending_ == 0) return;
  if (const PlayState* play = PlayState::Current(); play && play->FadeOn()) return;
  Celebrate(pending_);
  pending_ = 0;
}

void RescueFeedback::Celebrate(int gained) {
  if (engine::GameObject* counter = Counter.Get()) {
    // Two live tweens would both write the counter's scale.
    bump_.Kill();
    const engine::Vec3 base = counterScale_;
    bump_ = engine::Tweens().Value(
        *counter, 0, 1, kBumpSeconds,
        [counter, base](float t) {
          // The sine is 0 at both ends, so the scale goes from 1 to 1.6 at t = 0.5 and back to 1.
          const float swell = 1 + (kBumpScale - 1) * std::sin(std::numbers::pi_v<float> * t);
          counter->GetTransform().SetLocalScale(base * swell);
        },
        engine::Ease::Linear);
    bump_.SetRealTime(true);
  }
  if (Pop) {
    engine::GameObject& pop = Pop->Owner();
    engine::Text* text = Pop;
    const engine::Vec3 home = popHome_;
    const engine::Color colour = popColour_;
    text->SetText("+" + std::to_string(gained));
    pop.SetActive(true);
    pop_.Kill();
    auto show = [&pop, text, home, colour](float t) {
      // In with a little overshoot, up, then out over the last 40 %.
      const float scale = t < 0.2f ? 1.3f * t / 0.2f : t < 0.35f ? 1.3f - 0.3f * (t - 0.2f) / 0.15f : 1.0f;
      pop.GetTransform().SetLocalScale({scale, scale, 1});
      // The square root makes the rise quick at first: 30 of the 60 units are done by t = 0.25.
      pop.GetTransform().SetLocalPosition(home + engine::Vec3{0, kPopRise * std::sqrt(t), 0});
      engine::Color c = colour;
      // Full alpha until t = 0.6, half at 0.8, none at 1.
      c.a = colour.a * std::clamp((1 - t) / 0.4f, 0.0f, 1.0f);
      text->SetColor(c);
      if (t >= 1) pop.SetActive(false);
    };
    // A pop that takes over from one still fading starts afresh this frame.
    show(0);
    pop_ = engine::Tweens().Value(pop, 0, 1, kPopSeconds, show, engine::Ease::Linear);
    pop_.SetRealTime(true);
  }
}

}  // namespace game
