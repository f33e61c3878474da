#pragma once
// Fingers on a phone. A phone holds the game sideways: the 1280 × 720 canvas
// fills a 640 × 360 dp screen, two canvas units a dp. A finger needs a control
// of at least 48 dp with 8 dp between it and the next, so the phone layouts
// (the menu, the play interface, the ads' close control) give every control
// these many canvas units and more. A desktop keeps its own, smaller layout.
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace game {

inline constexpr float kCanvasUnitsPerDp = 2;
inline constexpr float kTouchSide = 100, kTouchGap = 16;

// Whether this run lays its interface out for fingers: an Android or iPhone
// platform. A runtime without a platform is a desktop.
inline bool TouchLayout(const engine::Runtime& rt = engine::Runtime::Current()) {
  const engine::Platform* platform = rt.FindService<engine::Platform>();
  return platform && platform->Kind() != engine::PlatformKind::Desktop;
}

}  // namespace game
