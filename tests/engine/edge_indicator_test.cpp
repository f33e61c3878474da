// links: rb_engine_ui
#include "engine/ui/edge_indicator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct EdgeCase {
  const char* what;
  Vec2 target;
  bool onScreen;
  Vec2 at;
  float angle;
};

TEST(EdgeIndicatorTest, SitsWhereTheLineToTheTargetCrossesTheInsetEdge) {
  // A 1280 × 720 view, 60 in at the sides and the bottom, 130 at the top: the
  // badge's centre stays inside x 60..1220, y 130..660.
  const EdgeInsets insets{60, 130, 60, 60};
  const EdgeCase cases[] = {
      {"inside", {900, 200}, true, {}, 0},
      {"on the very edge", {1280, 720}, true, {}, 0},
      {"straight right", {3000, 360}, false, {1220, 360}, 0},
      {"straight left", {-50, 360}, false, {60, 360}, kPi},
      {"straight up", {640, -400}, false, {640, 130}, -kPi / 2},
      {"straight down", {640, 5000}, false, {640, 660}, kPi / 2},
      // Up and to the right: the top inset is met first, at a quarter of the
      // way (230 of 920 up) along the line.
      {"up and right", {1280, -560}, false, {800, 130}, std::atan2(-920.0f, 640.0f)},
      // Down and to the left, the side is met first: 580 of 1280 across.
      {"down and left", {-640, 1000}, false, {60, 360 + 640 * 580.0f / 1280.0f}, std::atan2(640.0f, -1280.0f)},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const EdgePlacement p = PlaceOnEdge({1280, 720}, c.target, insets);
    EXPECT_EQ(p.onScreen, c.onScreen);
    if (c.onScreen) continue;
    EXPECT_NEAR(p.at.x, c.at.x, 0.01f);
    EXPECT_NEAR(p.at.y, c.at.y, 0.01f);
    EXPECT_NEAR(p.angle, c.angle, 1e-4f);
  }
}

TEST(EdgeIndicatorTest, ATargetUnderTheDisplayAlongTheTopCountsAsOffScreen) {
  const EdgeInsets insets{60, 130, 60, 60}, covered{0, 90, 0, 0};
  EXPECT_TRUE(PlaceOnEdge({1280, 720}, {300, 100}, insets, covered).onScreen);
  const EdgePlacement p = PlaceOnEdge({1280, 720}, {640, 40}, insets, covered);
  ASSERT_FALSE(p.onScreen);
  EXPECT_NEAR(p.at.x, 640, 1e-3f);
  EXPECT_NEAR(p.at.y, 130, 1e-3f);
  EXPECT_NEAR(p.angle, -kPi / 2, 1e-4f);
}

// The controls along the bottom: a target under them counts as off screen; its
// badge comes down between their columns, and rises above them in a corner.
TEST(EdgeIndicatorTest, ABadgeKeepsOffTheControlsInTheBottomCorners) {
  const EdgeInsets insets{60, 130, 60, 110}, covered{0, 90, 0, 310};
  const EdgeCorners corners{330, 360};
  const EdgePlacement below = PlaceOnEdge({1280, 720}, {640, 600}, insets, covered, corners);
  ASSERT_FALSE(below.onScreen);
  EXPECT_NEAR(below.at.y, 600, 1e-3f);  // inside the view: the badge sits at the target's line
  const EdgePlacement far = PlaceOnEdge({1280, 720}, {640, 2000}, insets, covered, corners);
  EXPECT_NEAR(far.at.x, 640, 1e-3f);
  EXPECT_NEAR(far.at.y, 610, 1e-3f);
  const EdgePlacement corner = PlaceOnEdge({1280, 720}, {-400, 1000}, insets, covered, corners);
  ASSERT_FALSE(corner.onScreen);
  EXPECT_LT(corner.at.x, 330);
  EXPECT_NEAR(corner.at.y, 360, 1e-3f);
}

TEST(EdgeIndicatorTest, InsetsWiderThanTheViewKeepTheBadgeInsideIt) {
  const EdgePlacement p = PlaceOnEdge({100, 100}, {-500, 50}, {80, 80, 80, 80});
  ASSERT_FALSE(p.onScreen);
  EXPECT_NEAR(p.at.x, 50, 1e-3f);
  EXPECT_NEAR(p.at.y, 50, 1e-3f);
}

TEST(EdgeIndicatorTest, TellsTheGroundDistanceOnlyWhileTargetAndReferenceAreLive) {
  Runtime rt;
  Scene& s = rt.GetScenes().Persistent();
  GameObject& from = s.CreateObject("Boat");
  GameObject& target = s.CreateObject("Zone");
  GameObject& holder = s.CreateObject("Indicator");
  from.GetTransform().SetPosition({10, 0, 10});
  // Height plays no part: the distance is measured on the water.
  target.GetTransform().SetPosition({10 + 90, 25, 10 + 120});
  auto& indicator = holder.AddComponent<EdgeIndicator>();
  EXPECT_EQ(indicator.Distance(), -1);
  EXPECT_EQ(indicator.DistanceText(), "");
  indicator.SetTarget(&target);
  indicator.SetReckonedFrom(&from);
  EXPECT_NEAR(indicator.Distance(), 150, 1e-3f);
  EXPECT_EQ(indicator.DistanceText(), "150 m");
  target.SetActive(false);
  EXPECT_EQ(indicator.Target(), nullptr);
  EXPECT_EQ(indicator.DistanceText(), "");
}

// A target on screen gets its tag beside it: never over the target's own
// extent, inside the view, and clear of the body it is reckoned from where any
// side allows; wherever the target stands, corners and edges included.
TEST(BadgeTest, ATagBesideItsTargetNeverCoversIt) {
  const Vec2 view{1280, 720};
  const Vec2 size{120, 30};
  for (float radius : {6.0f, 40.0f, 90.0f})
    for (float x = 0; x <= view.x; x += 80)
      for (float y = 0; y <= view.y; y += 60) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " r " + std::to_string(radius));
        const BesidePlacement b = PlaceBeside(view, {x, y}, radius, size, 10, {});
        const Vec2 lo = b.topLeft, hi = b.topLeft + size;
        const bool over = lo.x < x + radius && hi.x > x - radius && lo.y < y + radius && hi.y > y - radius;
        EXPECT_FALSE(over) << lo.x << "," << lo.y;
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, view.x);
        EXPECT_LE(hi.y, view.y);
      }
  // A body just right of the target sends the tag to the left.
  const KeepClear body{{660, 340}, {700, 380}};
  const BesidePlacement b = PlaceBeside(view, {640, 360}, 10, size, 10, {}, {body});
  EXPECT_LE(b.topLeft.x + size.x, 640 - 10);
  // A ring round the same spot (the ghost inside the finish ring): the tag
  // stands off beyond the ring rather than on it.
  const KeepClear ring{{600, 320}, {680, 400}};
  const BesidePlacement off = PlaceBeside(view, {640, 360}, 10, size, 10, {}, {ring});
  const Vec2 lo = off.topLeft, hi = off.topLeft + size;
  EXPECT_FALSE(lo.x < ring.max.x && hi.x > ring.min.x && lo.y < ring.max.y && hi.y > ring.min.y) << lo.x << "," << lo.y;
}

// The badge's words read at 18 canvas units and more at 100 % and grow with
// the interface scale; the edge badge only while the view does not show its target.
TEST(BadgeTest, EdgeBadgeOnlyOffScreenAndItsTextGrowsWithTheScale) {
  EdgeIndicator e;
  e.SetCaption("Finish");
  for (float growth : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(growth);
    const BadgeView view = BadgeViewOf({1280, 720}, {0, 0}, {1280, 720}, 1, growth);
    const BadgeLayout in = LayOutBadge(e, {900, 300}, 20, view);
    EXPECT_TRUE(in.beside);
    EXPECT_GE(in.captionPx, 18 * growth);
    const BadgeLayout out = LayOutBadge(e, {1500, 300}, 20, view);
    EXPECT_FALSE(out.beside);
    EXPECT_GE(out.captionPx, 18 * growth);
    EXPECT_GE(out.distancePx, 18 * growth);
    EXPECT_LE(out.boxMax.x, 1280);
  }
}

// Two targets off the view the same way: the second badge slides along the
// edge clear of the first rather than lying on it.
TEST(BadgeTest, TwoEdgeBadgesTheSameWayDoNotOverlap) {
  EdgeIndicator guide, warning(Color{1, 0, 0, 1}, EdgeIndicator::Style::Warning);
  for (float growth : {1.0f, 2.0f}) {
    SCOPED_TRACE(growth);
    const BadgeView view = BadgeViewOf({1280, 720}, {0, 0}, {1280, 720}, 1, growth);
    const BadgeLayout a = LayOutBadge(guide, {660, -300}, 0, view);
    const BadgeLayout b = LayOutBadge(warning, {640, -320}, 0, view, {{a.boxMin, a.boxMax}});
    EXPECT_FALSE(a.beside || b.beside);
    const bool overlap = a.boxMin.x < b.boxMax.x && b.boxMin.x < a.boxMax.x && a.boxMin.y < b.boxMax.y &&
                         b.boxMin.y < a.boxMax.y;
    EXPECT_FALSE(overlap) << a.centre.x << "," << a.centre.y << " and " << b.centre.x << "," << b.centre.y;
  }
}

}  // namespace
}  // namespace engine
