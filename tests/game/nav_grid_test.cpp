// links: rb_game_autopilot
#include "game/autopilot/nav_grid.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::ShapeDesc;
using engine::Vec2;

// Sums the straight distances between neighbouring points. An empty or one-point path gives 0 and
// would pass any upper bound, so the tests check that a path exists as well as its length.
float Length(const std::vector<Vec2>& path) {
  float len = 0;
  for (std::size_t i = 1; i < path.size(); ++i) len += (path[i] - path[i - 1]).Length();
  return len;
}

// Samples every path segment densely.
template <class F>
void ForEachPoint(const std::vector<Vec2>& path, F f) {
  // Each segment gives 51 samples, both ends included, so inner corners are visited twice. A path
  // of fewer than two points never calls f.
  for (std::size_t i = 1; i < path.size(); ++i)
    for (int k = 0; k <= 50; ++k) f(path[i - 1] + (path[i] - path[i - 1]) * (k / 50.0f));
}

// The disc covers y 20 to 40 on x = 0, squarely across the straight line from (0,0) to (0,60).
// Land goes in before ComputeClearance, which works from it.
NavGrid IslandGrid() {
  NavGrid grid({-50, -20}, {50, 90}, 1.0f);
  grid.AddLand(ShapeDesc::Circle(10), {{0, 30}, 0});
  grid.ComputeClearance();
  return grid;
}

const NavTraveller kBoat{.kind = NavTraveller::Kind::Boat, .waterSpeed = 11, .hardClearance = 3, .softClearance = 7};
const NavTraveller kWalker{.kind = NavTraveller::Kind::Walker, .landSpeed = 7, .waterSpeed = 3.5f};

TEST(NavGrid, BoatGoesRoundAnIslandKeepingItsClearance) {
  NavGrid grid = IslandGrid();
  const auto path = grid.FindPath({0, 0}, {0, 60}, kBoat, {});
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.front(), (Vec2{0, 0}));
  EXPECT_EQ(path.back(), (Vec2{0, 60}));
  // The bound is 12.2. The 0.8 of slack is a little more than half the diagonal of a 1-unit cell,
  // about 0.71.
  ForEachPoint(path, [&](Vec2 p) { EXPECT_GE((p - Vec2{0, 30}).Length(), 10 + 3 - 0.8f) << p.x << "," << p.y; });
  EXPECT_LT(Length(path), 80.0f);
  EXPECT_LE(path.size(), 6u) << "cells that see each other are joined";
}

TEST(NavGrid, WalkerCrossesTheIslandWhereWalkingBeatsSwimming) {
  NavGrid grid = IslandGrid();
  const auto path = grid.FindPath({0, 0}, {0, 60}, kWalker, {});
  ASSERT_FALSE(path.empty());
  // The straight line is 60 long, while hugging the shore takes about 63.4, so a length under 61
  // means the path cuts across the land.
  EXPECT_LT(Length(path), 61.0f);
}

TEST(NavGrid, HazardsAreNeverEnteredAndAvoidedWhenCheap) {
  NavGrid grid({-50, -20}, {50, 90}, 1.0f);
  grid.ComputeClearance();
  const std::vector<NavHazard> whale{{.from = {-12, 30}, .to = {12, 30}, .hardRadius = 5, .softRadius = 9}};
  const auto path = grid.FindPath({0, 0}, {0, 60}, kWalker, whale);
  ASSERT_FALSE(path.empty());
  ForEachPoint(path, [&](Vec2 p) { EXPECT_GE(DistanceToSegment(p, {-12, 30}, {12, 30}), 5 - 0.8f); });
  for (std::size_t i = 1; i < path.size(); ++i) EXPECT_TRUE(grid.SegmentClear(path[i - 1], path[i], kWalker, whale));
  // The direct line crosses the hazard at (0,30), which shows that the path above really had to
  // bend.
  EXPECT_FALSE(grid.SegmentClear({0, 0}, {0, 60}, kWalker, whale));
}

TEST(NavGrid, StartInsideAHazardLeavesIt) {
  NavGrid grid({-50, -20}, {50, 90}, 1.0f);
  grid.ComputeClearance();
  const std::vector<NavHazard> fire{{.from = {0, 0}, .to = {0, 0}, .hardRadius = 6, .softRadius = 8}};
  // The start lies about 1.4 from the fire's centre, well within its hard radius of 6, so a search
  // that refused such a start would return nothing.
  const auto path = grid.FindPath({1, 1}, {0, 40}, kWalker, fire);
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.back(), (Vec2{0, 40}));
}

TEST(NavGrid, EnclosedWaterCannotBeReachedByBoat) {
  NavGrid grid({-50, -50}, {50, 50}, 1.0f);
  for (Vec2 at : {Vec2{0, 20}, Vec2{0, -20}}) grid.AddLand(ShapeDesc::Box({25, 5}), {at, 0});
  for (Vec2 at : {Vec2{20, 0}, Vec2{-20, 0}}) grid.AddLand(ShapeDesc::Box({5, 25}), {at, 0});
  grid.ComputeClearance();
  EXPECT_TRUE(grid.FindPath({40, 40}, {0, 0}, kBoat, {}).empty());
  // The walker makes the same trip over the walls, so the boat's empty path comes from the land
  // and not from an unusable start or goal.
  EXPECT_FALSE(grid.FindPath({40, 40}, {0, 0}, kWalker, {}).empty());
}

TEST(NavGrid, LandAndClearance) {
  NavGrid grid = IslandGrid();
  EXPECT_TRUE(grid.IsLand({0, 30}));
  EXPECT_FALSE(grid.IsLand({0, 5}));
  EXPECT_NEAR(grid.Clearance({0, 10}), 10, 1.5);
}

}  // namespace
}  // namespace game
