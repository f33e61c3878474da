// links: rb_engine_controllers rb_game_core
#include "engine/controllers/walker_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/core/body_categories.h"
#include "game/core/tunings.h"

namespace engine {
namespace {

// Drives a walker through a real physics world in fixed steps and checks its speed, facing, hops
// and how walls block it. Each test builds its own Rig, adds the terrain it needs, feeds input
// through Step, then reads results from the world or the walker. Where no Land body lies under the
// walker it swims, so the tests without land run in water. Rig's members are built in order: the
// body needs the world, and the walker needs both.
struct Rig {
  PhysicsWorld world{game::kCollisionTable};
  BodyId body = world.CreateBody(
      {.type = BodyType::Dynamic, .category = game::Category::Walker, .shapes = {ShapeDesc::Circle(0.3f)}});
  WalkerModel walker{world, body, game::RescuerTuning()};

  void Step(const WalkerInput& input) {
    walker.SetInput(input);
    walker.FixedUpdate(PhysicsWorld::kFixedStep);
    world.Step();
  }
};

struct SpeedCase {
  bool sprint;
  float water, land;
};

class WalkerSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(WalkerSpeedTest, WalksOverLandAndSwimsSlowerInWater) {
  Rig rig;
  (void)rig.world.CreateBody(
      {.category = game::Category::Land, .position = {20, 0}, .shapes = {ShapeDesc::Box({10, 5})}});
  float waterSpeed = 0, landSpeed = 0;
  // The step limit ends the loop if the walker gets stuck; the check for x >= 40 then fails.
  for (int i = 0; i < 1000 && rig.world.Position(rig.body).x < 40; ++i) {
    rig.Step({.move = {1, 0}, .sprint = GetParam().sprint});
    float x = rig.world.Position(rig.body).x;
    // The strip spans 20 - 10 = 10 to 20 + 10 = 30, so both sampling windows stay clear of its
    // edges, where the speed changes.
    if (x > 5 && x < 8) waterSpeed = rig.walker.Speed();
    if (x > 15 && x < 25) {
      landSpeed = rig.walker.Speed();
      EXPECT_FALSE(rig.walker.IsSwimming());
    }
  }
  EXPECT_GE(rig.world.Position(rig.body).x, 40) << "the land strip must not stop the rescuer";
  EXPECT_NEAR(waterSpeed, GetParam().water, 0.01f);
  EXPECT_NEAR(landSpeed, GetParam().land, 0.01f);
  EXPECT_TRUE(rig.walker.IsSwimming());
}

INSTANTIATE_TEST_SUITE_P(Gaits, WalkerSpeedTest,
                         testing::Values(SpeedCase{false, 2.5f, 4}, SpeedCase{true, 3.5f, 7}));

TEST(WalkerModelTest, AWallStopsTheRescuer) {
  Rig rig;
  (void)rig.world.CreateBody(
      {.category = game::Category::Wall, .position = {5, 0}, .shapes = {ShapeDesc::Box({1, 5})}});
  for (int i = 0; i < 200; ++i) rig.Step({.move = {1, 0}});
  // The wall's near face is at 5 - 1 = 4 and the body's radius is 0.3, so the centre stops near
  // 3.7, with 0.05 of slack for contact.
  EXPECT_LT(rig.world.Position(rig.body).x, 4 - 0.3f + 0.05f);
}

TEST(WalkerModelTest, TurnsToFaceTheMovement) {
  Rig rig;
  for (Vec2 dir : {Vec2{1, 0}, Vec2{0, -1}, Vec2{-0.6f, 0.8f}}) {
    for (int i = 0; i < 30; ++i) rig.Step({.move = dir});
    Vec2 f = rig.world.Forward(rig.body);
    EXPECT_NEAR(f.x, dir.x, 1e-3f);
    EXPECT_NEAR(f.y, dir.y, 1e-3f);
  }
  float angle = rig.world.Angle(rig.body);
  // Empty input has no direction to face, so the last angle must hold.
  rig.Step({});
  EXPECT_FLOAT_EQ(rig.world.Angle(rig.body), angle);
}

TEST(WalkerModelTest, AHopRisesAndFallsInItsDuration) {
  Rig rig;
  (void)rig.world.CreateBody({.category = game::Category::Land, .shapes = {ShapeDesc::Box({10, 10})}});
  rig.Step({.jump = true});
  float peak = 0;
  int steps = 0;
  while (rig.walker.IsHopping() && steps < 100) {
    peak = std::max(peak, rig.walker.Height());
    rig.Step({});
    ++steps;
  }
  // The step that started the hop is not counted.
  EXPECT_EQ(steps, 30);
  EXPECT_NEAR(peak, rig.walker.Tuning().jumpHeight, 0.01f);
  EXPECT_EQ(rig.walker.Height(), 0);
}

TEST(WalkerModelTest, NoHopWhileSwimming) {
  Rig rig;
  rig.Step({.jump = true});
  EXPECT_FALSE(rig.walker.IsHopping());
  EXPECT_TRUE(rig.walker.IsSwimming());
}

TEST(WalkerModelTest, ALongStickIsCutToFullSpeed) {
  Rig rig;
  // The stick's length is 50, which must count as 1.
  for (int i = 0; i < 20; ++i) rig.Step({.move = {30, 40}});
  EXPECT_NEAR(rig.walker.Speed(), rig.walker.Tuning().swimSpeed, 1e-3f);
}

}  // namespace
}  // namespace engine
