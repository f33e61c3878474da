// links: rb_engine_controllers rb_game_scenes
#include "engine/controllers/boat_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "game/scenes/play_actors.h"
#include "game/core/body_categories.h"

namespace engine {
namespace {

// Runs BoatModel on a body in a physics world and compares the resulting speed, heading and
// stopping distance with the tuning it was given. Run sets one input, then lets the model act on
// the body before the world advances, once per fixed step. State carries over between runs, so a
// test can speed up in one and brake in the next. The members of Rig must stay in this order,
// since the body is made in the world and the model takes both.
struct Rig {
  PhysicsWorld world{game::kCollisionTable};
  BodyId body;
  BoatModel boat;

  explicit Rig(const BoatTuning& tuning)
      : body(world.CreateBody({.type = BodyType::Dynamic,
                               .category = game::Category::Boat,
                               .shapes = {ShapeDesc::Box({1, 2.5f})}})),
        boat(world, body, tuning) {}

  void Run(float seconds, const BoatInput& input) {
    boat.SetInput(input);
    // Rounds instead of truncating, because a quotient that lands just under a whole number would
    // lose a step.
    for (int i = 0, n = int(std::lround(seconds / PhysicsWorld::kFixedStep)); i < n; ++i) {
      boat.FixedUpdate(PhysicsWorld::kFixedStep);
      world.Step();
    }
  }
};

struct Handling {
  float topSpeed;
  float timeTo80;
  float turnRadius;
};

Handling Measure(int preset) {
  Rig rig(game::BoatTuningOf(preset));
  float top = rig.boat.Tuning().maxSpeed, t = 0;
  // The 30 second limit ends the loop even for a boat that never reaches 80% of its top speed.
  while (rig.boat.ForwardSpeed() < 0.8f * top && t < 30) {
    rig.Run(PhysicsWorld::kFixedStep, {.throttle = 1});
    t += PhysicsWorld::kFixedStep;
  }
  rig.Run(20, {.throttle = 1});
  Handling h{rig.boat.ForwardSpeed(), t, 0};
  rig.Run(10, {.throttle = 1, .steer = 1});
  // Radius is speed over turn rate: 10 units/s at 0.5 rad/s gives a circle of radius 20.
  h.turnRadius = rig.world.Velocity(rig.body).Length() / std::fabs(rig.world.AngularVelocity(rig.body));
  return h;
}

TEST(BoatModelTest, EachPresetIsFasterQuickerAndTighterThanTheLast) {
  Handling h[3] = {Measure(0), Measure(1), Measure(2)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(h[i].topSpeed, game::BoatTuningOf(i).maxSpeed, 0.02f * game::BoatTuningOf(i).maxSpeed) << i;
    RecordProperty("preset" + std::to_string(i),
                   std::to_string(h[i].topSpeed) + " u/s, 80% in " + std::to_string(h[i].timeTo80) +
                       " s, radius " + std::to_string(h[i].turnRadius));
  }
  for (int i = 1; i < 3; ++i) {
    // The margins ask for a difference that can be felt, not one within rounding.
    EXPECT_GT(h[i].topSpeed, h[i - 1].topSpeed + 1);
    EXPECT_LT(h[i].timeTo80, h[i - 1].timeTo80 - 0.1f);
    EXPECT_LT(h[i].turnRadius, h[i - 1].turnRadius - 0.5f);
  }
  EXPECT_NEAR(h[0].topSpeed, 9, 1);
  EXPECT_NEAR(h[2].topSpeed, 13, 1);
}

TEST(BoatModelTest, LandStopsTheBoat) {
  Rig rig(game::BoatTuningOf(2));
  (void)rig.world.CreateBody(
      {.category = game::Category::Land, .position = {0, 30}, .shapes = {ShapeDesc::Box({20, 5})}});
  rig.Run(10, {.throttle = 1});
  // Bow 2.5 ahead of the centre, shore at 25.
  EXPECT_LT(rig.world.Position(rig.body).y, 25 - 2.5f + 0.05f);
  // The lower bound shows that the boat did reach the shore and was not merely slow.
  EXPECT_GT(rig.world.Position(rig.body).y, 20);
  EXPECT_LT(rig.world.Velocity(rig.body).Length(), 0.5f);
}

TEST(BoatModelTest, ABoatAtRestCannotTurn) {
  Rig rig(game::BoatTuningOf(1));
  rig.Run(1, {.steer = 1});
  EXPECT_FLOAT_EQ(rig.world.Angle(rig.body), 0);
}

TEST(BoatModelTest, PositiveSteerTurnsToStarboard) {
  Rig rig(game::BoatTuningOf(1));
  rig.Run(2, {.throttle = 1});
  rig.Run(0.5f, {.throttle = 1, .steer = 1});
  EXPECT_GT(rig.world.Forward(rig.body).x, 0.3f);
}

TEST(BoatModelTest, BrakeStopsWithoutGoingAstern) {
  Rig rig(game::BoatTuningOf(1));
  rig.Run(5, {.throttle = 1});
  float v = rig.boat.ForwardSpeed(), y0 = rig.world.Position(rig.body).y;
  // The throttle stays at full ahead, so this also shows that the brake overrides it.
  rig.Run(3, {.throttle = 1, .brake = true});
  EXPECT_NEAR(rig.boat.ForwardSpeed(), 0, 0.05f);
  // Stopping from speed v at a constant deceleration b takes v * v / (2 * b), for example 10 units
  // from 10 units/s at 5. The extra 0.5 is slack.
  EXPECT_LT(rig.world.Position(rig.body).y - y0, v * v / (2 * rig.boat.Tuning().brake) + 0.5f);
}

TEST(BoatModelTest, AsternIsSlowerThanAhead) {
  Rig rig(game::BoatTuningOf(1));
  rig.Run(20, {.throttle = -1});
  EXPECT_LT(rig.boat.ForwardSpeed(), -1);
  // Going astern must stay below 70% of the forward maximum, and the bound above rules out a boat
  // that barely moves.
  EXPECT_GT(rig.boat.ForwardSpeed(), -0.7f * rig.boat.Tuning().maxSpeed);
}

TEST(BoatModelTest, ReleasedThrottleCoastsToAHalt) {
  Rig rig(game::BoatTuningOf(0));
  rig.Run(5, {.throttle = 1});
  rig.Run(20, {});
  EXPECT_LT(rig.world.Velocity(rig.body).Length(), 0.1f);
}

}  // namespace
}  // namespace engine
