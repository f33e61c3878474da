#pragma once
// The main menu's cross-promotion window: a "MoreGamesButton" that opens the
// "PromoWindow" panel (the picked app's icon, PlayBtn for its store page, OkBtn
// to close), and the SelfCrossPromotionHandler that fills it. The handler sits
// on an object of its own that is active from the start, so its cache and
// download flow begins with the scene, not when the window first opens.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "game/scenes/game_config.h"

namespace game {

// Where the "MoreGamesButton" goes: under `parent` (the canvas when null) at
// `at`, in canvas units from the parent's centre, and how large it is.
struct PromoButtonPlace {
  engine::GameObject* parent = nullptr;
  engine::Vec2 at{520, -300};
  engine::Vec2 size{200, 70};
};

// On a phone (game/core/touch_layout.h) the window's own Play and OK stand a
// finger's height tall.

// Objects go under `canvas`, or at the root when it is null.
void BuildPromoWindow(engine::Scene& scene, const GameConfig& config, engine::GameObject* canvas,
                      PromoButtonPlace button = {});

}  // namespace game
