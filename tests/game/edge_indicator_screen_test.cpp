// links: rb_game rb_front_sdl rb_front_headless
// The edge indicator on real screenshots of the game's window on a display of
// its own: level 8 played by the autopilot, looked at once on foot with the
// target in view and once in the boat with the target far off screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/front/sdl/edge_indicator_view.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/front/sdl/view_camera_follow.h"
#include "engine/ui/edge_indicator.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_runner.h"
#include "game/level/level_manager.h"
#include "support/game_harness.h"
#include "support/test_window.h"
#include "support/window_driver_leaks.h"
#include "support/xvfb_display.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr double kStep = 1.0 / 30;
// Drawn frames before a look: the view has eased onto its camera by then.
constexpr int kSettleFrames = 45;

// The indicator's yellow (255, 230, 26), told apart from the beach towels'
// orange-yellow stripes (green 185-196).
bool Yellow(SDL_Color c) { return c.r > 215 && c.g > 210 && c.b < 90; }

Vec2 Plane(const GameObject& o) {
  const engine::Vec3 p = o.GetTransform().Position();
  return {p.x, p.z};
}

game::RunSetup WithAssets() {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  return setup;
}

TEST(EdgeIndicatorScreen, ShowsOnTheSideOfAnOffScreenTargetAndNotWhileTheTargetIsInView) {
  testing_support::XvfbDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no Xvfb display";
  testing_support::GameHarness harness(WithAssets());
  engine::Runtime& rt = harness.Rt();
  engine::SdlWindow window(rt);
  ASSERT_TRUE(window.Open(testing_support::TestWindowSettings())) << window.Error();
  engine::FollowViewCameras(window.World(), rt);
  game::Autopilot pilot;
  window.SetBeforeFrame([&] { pilot.Step(rt); });
  window.Step(0);

  enum class Look { InView, OffScreen, Done } look = Look::InView;
  int drawn = 0;
  bool sawInView = false, sawOffScreen = false;
  auto indicator = [&]() -> const engine::EdgeIndicator* {
    GameObject* o = rt.Find("World/GuidanceIndicator");
    return o ? o->GetComponent<engine::EdgeIndicator>() : nullptr;
  };
  // Whether the moment for the current look has come, from the game's state.
  auto moment = [&] {
    game::LevelManager* d = game::LevelManager::Instance;
    const engine::EdgeIndicator* e = indicator();
    if (!d || !e || !e->Target() || rt.GetClock().TimeScale() == 0) return false;
    const bool onFoot = game::IsActive(d->ThirdPersonObject);
    // Near enough on foot that the camera frames it.
    if (look == Look::InView) return onFoot && e->Distance() < 16;
    return !onFoot && e->Distance() > 80;
  };
  auto shot = [&] {
    engine::Screenshot s;
    std::string error;
    EXPECT_TRUE(engine::ReadScreenshot(window.Renderer(), s, error)) << error;
    return s;
  };
  auto examine = [&] {
    const engine::EdgeIndicator* e = indicator();
    if (!e || !e->Target()) return false;
    const Vec2 size{float(window.Mapping().WindowWidth()), float(window.Mapping().WindowHeight())};
    const SDL_FPoint w = window.World().ToWindow(Plane(*e->Target()));
    if (look == Look::InView) {
      if (w.x < 150 || w.y < 150 || w.x > size.x - 150 || w.y > size.y - 150) return false;
      const engine::Screenshot s = shot();
      // No badge along the edges, above the band of the controls (where the
      // beach's towels are yellow too); the arrow's own yellow hovers by the
      // rescuer in the middle, and the target's tag stands beside it.
      using View = engine::EdgeIndicatorView;
      const int lowest = s.height - int(View::kCoveredBottom * window.Mapping().Scale());
      const engine::BadgeLayout tag = engine::LayOutBadge(
          *e, {w.x, w.y}, e->TargetRadius() * window.World().Zoom() * window.Mapping().Scale(),
          View::ViewOf(window.Mapping(), 1));
      EXPECT_TRUE(tag.beside);
      auto nearTag = [&](int x, int y) {
        return float(x) > tag.boxMin.x - 30 && float(x) < tag.boxMax.x + 30 && float(y) > tag.boxMin.y - 30 &&
               float(y) < tag.boxMax.y + 30;
      };
      int yellow = 0;
      for (int y = 0; y < lowest; ++y)
        for (int x = 0; x < s.width; ++x)
          if ((x < 200 || x >= s.width - 200 || y < 150 || y >= s.height - 150) && !nearTag(x, y) &&
              Yellow(s.At(x, y)))
            ++yellow;
      EXPECT_EQ(yellow, 0) << "a badge shows though the target is in view at " << w.x << "," << w.y;
      // The tag itself shows, in the indicator's yellow.
      int tagYellow = 0;
      for (int y = int(tag.boxMin.y); y < int(tag.boxMax.y); ++y)
        for (int x = int(tag.boxMin.x); x < int(tag.boxMax.x); ++x) tagYellow += Yellow(s.At(x, y));
      EXPECT_GT(tagYellow, 20) << "no tag beside the target at " << w.x << "," << w.y;
      sawInView = true;
      look = Look::OffScreen;
      return true;
    }
    if (w.x > -40 && w.y > -40 && w.x < size.x + 40 && w.y < size.y + 40) return false;
    const engine::Screenshot s = shot();
    const float px = window.Mapping().Scale();
    using View = engine::EdgeIndicatorView;
    const engine::BadgeLayout place =
        engine::LayOutBadge(*e, {w.x, w.y}, 0, View::ViewNow(rt, window.Mapping()));
    EXPECT_FALSE(place.beside);
    // The badge's ring, in the indicator's yellow.
    int ring = 0, inRing = 0;
    for (int dy = -40; dy <= 40; ++dy)
      for (int dx = -40; dx <= 40; ++dx) {
        const float r = std::sqrt(float(dx * dx + dy * dy));
        if (r < place.radius - 3.0f * px || r > place.radius - 0.5f * px) continue;
        ++inRing;
        ring += Yellow(s.At(int(place.centre.x) + dx, int(place.centre.y) + dy));
      }
    EXPECT_GT(ring, inRing * 8 / 10) << "no badge at " << place.centre.x << "," << place.centre.y << " for a target at "
                                     << w.x << "," << w.y;
    // It stands on the target's side of the screen.
    const Vec2 fromCentre{place.centre.x - size.x / 2, place.centre.y - size.y / 2};
    EXPECT_GT(fromCentre.x * (w.x - size.x / 2) + fromCentre.y * (w.y - size.y / 2), 0);
    sawOffScreen = true;
    look = Look::Done;
    return true;
  };

  const game::LevelResult result = game::PlayLevel(rt, 8, 1, [&] {
    if (drawn > 0) {
      const bool running = window.Step(kStep);
      // Drawn frames go on until the look can be taken, a few seconds at most.
      if (++drawn > kSettleFrames && (examine() || drawn > 6 * kSettleFrames)) drawn = 0;
      return running && look != Look::Done;
    }
    pilot.Step(rt);
    rt.Frame(kStep);
    if (moment()) drawn = 1;
    return look != Look::Done;
  });
  EXPECT_TRUE(sawInView);
  EXPECT_TRUE(sawOffScreen) << "level 8 ended " << game::ToString(result.outcome) << ": " << result.note;
}

}  // namespace
