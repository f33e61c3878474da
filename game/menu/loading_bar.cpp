/*
 * Computes the fill from elapsed clock time, not by adding up frames: with a Duration of 3, 1.5 s
 * gives 0.5. A Duration of zero or less shows a full bar.
 */
#include "game/menu/loading_bar.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"

namespace game {

void LoadingBar::Start() {
  started_ = engine::Runtime::Current().GetClock().Time();
  Update();
}

void LoadingBar::Update() {
  if (!Bar) return;
  const double elapsed = engine::Runtime::Current().GetClock().Time() - started_;
  Bar->SetFillAmount(Duration > 0 ? float(std::clamp(elapsed / Duration, 0.0, 1.0)) : 1.0f);
}

}  // namespace game
