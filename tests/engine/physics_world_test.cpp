// links: rb_engine_physics rb_game_core
#include "engine/physics/physics_world.h"
#include "engine/core/fault.h"
#include "game/core/body_categories.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Tests PhysicsWorld on its own, with bodies made straight from descriptions and no game objects.
// Zone and Mover build the usual pair, and Trace steps the world and turns the events into
// letters. Events holds what the latest Step found, while DestroyBody and SetEnabled return the
// exits they cause right away, so a test has to look in both places. Further tests cover stale
// ids, land queries, refused shapes, the collision table and mass. Box sizes here are half
// extents.
BodyId Zone(PhysicsWorld& world, Vec2 at = {}, Vec2 half = {1, 1}) {
  return world.CreateBody({.category = game::Category::Zone, .position = at, .shapes = {ShapeDesc::Box(half)}});
}

BodyId Mover(PhysicsWorld& world, BodyType type, BodyCategory category, Vec2 at, Vec2 velocity = {}) {
  BodyId id = world.CreateBody(
      {.type = type, .category = category, .position = at, .shapes = {ShapeDesc::Circle(0.25f)}});
  world.SetVelocity(id, velocity);
  return id;
}

// One letter per step: '-' nothing, else the kinds reported that step.
std::string Trace(PhysicsWorld& world, int steps) {
  std::string out;
  for (int i = 0; i < steps; ++i) {
    world.Step();
    if (world.Events().empty()) out += '-';
    // kind is used as an index into "ESX", so Enter, Stay and Exit must keep the values 0, 1 and
    // 2. A step with two pairs adds two letters, as in "EESS".
    for (const OverlapEvent& e : world.Events()) out += "ESX"[e.kind];
  }
  return out;
}

struct PassCase {
  BodyType type;
  BodyCategory category;
};

class ZonePassTest : public testing::TestWithParam<PassCase> {};

// Sensors in Box2D only touch dynamic bodies; zones here must see kinematic
// movers too.
TEST_P(ZonePassTest, EnterThenOneStayPerStepThenExit) {
  PhysicsWorld world{game::kCollisionTable};
  BodyId zone = Zone(world);
  // 0.1 units a step: the circle's edge reaches the zone in step 18 and clears
  // it in step 43.
  BodyId body = Mover(world, GetParam().type, GetParam().category, {-3, 0}, {5, 0});
  // The centre has to travel from -3 to -1.25 to touch, 17.5 steps, and to 1.25 to leave, 42.5
  // steps. Step 18 gives Enter alone, with no Stay beside it, and steps 19 to 42 give one Stay
  // each.
  std::string trace = Trace(world, 60);
  EXPECT_EQ(trace, std::string(17, '-') + "E" + std::string(24, 'S') + "X" + std::string(17, '-'));

  // The body has run on to x = 3 and still moves at 5. The next step shifts it by only 0.1 from
  // the centre, so it is found inside and counts as a new Enter.
  world.SetPosition(body, {0, 0});
  world.Step();
  ASSERT_EQ(world.Events().size(), 1u);
  EXPECT_EQ(world.Events()[0], (OverlapEvent{body, zone, OverlapEvent::Enter}));
  EXPECT_TRUE(world.IsOverlapping(body, zone));
}

INSTANTIATE_TEST_SUITE_P(Movers, ZonePassTest,
                         testing::Values(PassCase{BodyType::Dynamic, game::Category::Walker},
                                         PassCase{BodyType::Kinematic, game::Category::Walker},
                                         PassCase{BodyType::Dynamic, game::Category::Boat},
                                         PassCase{BodyType::Kinematic, game::Category::Boat}));

TEST(PhysicsWorldTest, OnlyBoatsAndWalkersAreReported) {
  PhysicsWorld world{game::kCollisionTable};
  Zone(world);
  // Overlaps the first zone, so a zone reported inside another zone would show up too, not just
  // the land, water and wall bodies below.
  Zone(world, {0.5f, 0});
  for (BodyCategory c : {game::Category::Land, game::Category::Water, game::Category::Wall})
    (void)world.CreateBody({.category = c, .shapes = {ShapeDesc::Box({0.5f, 0.5f})}});
  EXPECT_EQ(Trace(world, 3), "---");
}

TEST(PhysicsWorldTest, ABodyWithSeveralShapesInSeveralZonesMakesOnePairPerZone) {
  PhysicsWorld world{game::kCollisionTable};
  BodyId a = Zone(world, {-1, 0}), b = Zone(world, {1, 0});
  // The boxes meet at x = 0, where the two zones also meet, and the sensor circle reaches into
  // both. Several shapes thus touch the same zone, yet events count bodies: one pair per zone.
  BodyId boat = world.CreateBody({.type = BodyType::Dynamic,
                                  .category = game::Category::Boat,
                                  .shapes = {ShapeDesc::Box({0.5f, 0.5f}, {-0.5f, 0}),
                                             ShapeDesc::Box({0.5f, 0.5f}, {0.5f, 0}),
                                             ShapeDesc::Circle(0.3f).AsSensor()}});
  world.Step();
  EXPECT_EQ(world.Events(), (std::vector<OverlapEvent>{{boat, a, OverlapEvent::Enter},
                                                       {boat, b, OverlapEvent::Enter}}));
  world.Step();
  EXPECT_EQ(world.Events(), (std::vector<OverlapEvent>{{boat, a, OverlapEvent::Stay},
                                                       {boat, b, OverlapEvent::Stay}}));
}

enum class Removal { DestroyZone, DisableZone, DestroyBody, DisableBody };

class RemovalTest : public testing::TestWithParam<Removal> {};

TEST_P(RemovalTest, StopsReportingAtOnceWithOneExit) {
  PhysicsWorld world{game::kCollisionTable};
  BodyId zone = Zone(world);
  BodyId other = Zone(world, {0.5f, 0});
  BodyId body = Mover(world, BodyType::Dynamic, game::Category::Walker, {});
  EXPECT_EQ(Trace(world, 2), "EESS");

  std::vector<OverlapEvent> exits;
  switch (GetParam()) {
    case Removal::DestroyZone: exits = world.DestroyBody(zone); break;
    case Removal::DisableZone: exits = world.SetEnabled(zone, false); break;
    case Removal::DestroyBody: exits = world.DestroyBody(body); break;
    case Removal::DisableBody: exits = world.SetEnabled(body, false); break;
  }
  bool zoneGone = GetParam() == Removal::DestroyZone || GetParam() == Removal::DisableZone;
  std::vector<OverlapEvent> expected{{body, zone, OverlapEvent::Exit}};
  // Losing a zone ends one pair; losing the body ends its pairs with both zones, in the order the
  // zones were made.
  if (!zoneGone) expected.push_back({body, other, OverlapEvent::Exit});
  // The exits come from the call itself, not from a later Step: the trace below holds no X.
  EXPECT_EQ(exits, expected);
  EXPECT_FALSE(world.IsOverlapping(body, zone));

  // The untouched zone keeps reporting the body when only a zone went away.
  EXPECT_EQ(Trace(world, 3), zoneGone ? "SSS" : "---");
  for (const OverlapEvent& e : world.Events()) EXPECT_NE(e.zone, zone);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovalTest,
                         testing::Values(Removal::DestroyZone, Removal::DisableZone, Removal::DestroyBody,
                                         Removal::DisableBody));

TEST(PhysicsWorldTest, AReenabledZoneReportsAFreshEnter) {
  PhysicsWorld world{game::kCollisionTable};
  BodyId zone = Zone(world);
  Mover(world, BodyType::Dynamic, game::Category::Walker, {});
  world.Step();
  (void)world.SetEnabled(zone, false);
  // The Exit was already returned by SetEnabled, so the next step is silent.
  EXPECT_EQ(Trace(world, 1), "-");
  // Enabling reports nothing itself, even with the walker standing inside; the Enter waits for the
  // next Step.
  EXPECT_TRUE(world.SetEnabled(zone, true).empty());
  EXPECT_EQ(Trace(world, 2), "ES");
}

TEST(PhysicsWorldTest, AStaleIdIsInvalidAndReachesNothing) {
  PhysicsWorld world{game::kCollisionTable};
  EXPECT_FALSE(world.IsValid(BodyId{}));
  BodyId old = Mover(world, BodyType::Dynamic, game::Category::Walker, {1, 1});
  (void)world.DestroyBody(old);
  BodyId reused = Mover(world, BodyType::Dynamic, game::Category::Walker, {2, 2});
  // The slot is used again, so the index alone can't tell the two bodies apart; the rest of the id
  // must differ, or old would reach the new body.
  EXPECT_EQ(reused.index, old.index);
  EXPECT_NE(reused, old);
  EXPECT_FALSE(world.IsValid(old));
  EXPECT_TRUE(world.IsValid(reused));

  world.SetPosition(old, {9, 9});
  world.SetVelocity(old, {9, 9});
  EXPECT_TRUE(world.DestroyBody(old).empty());
  EXPECT_TRUE(world.SetEnabled(old, false).empty());
  EXPECT_TRUE(world.IsValid(reused));
  EXPECT_TRUE(world.IsEnabled(reused));
  // The writes through old asked for (9, 9) and must not touch the body now in that slot. Reading
  // through old gives zeros instead of failing.
  EXPECT_EQ(world.Position(reused), Vec2(2, 2));
  EXPECT_EQ(world.Velocity(reused), Vec2(0, 0));
  EXPECT_EQ(world.Position(old), Vec2(0, 0));
  EXPECT_EQ(world.BodyCount(), 1u);
}

TEST(PhysicsWorldTest, IsOnLandCoversEveryLandShapeAndNothingElse) {
  PhysicsWorld world{game::kCollisionTable};
  (void)world.CreateBody({.category = game::Category::Land,
                          .position = {10, 0},
                          .shapes = {ShapeDesc::Box({2, 1}), ShapeDesc::Circle(1, {0, 5})}});
  (void)world.CreateBody(
      {.category = game::Category::Land, .shapes = {ShapeDesc::Polygon({{-5, -5}, {-3, -5}, {-4, -3}})}});
  (void)world.CreateBody({.category = game::Category::Water, .shapes = {ShapeDesc::Box({50, 50})}});
  (void)world.CreateBody({.category = game::Category::Zone, .position = {20, 0}, .shapes = {ShapeDesc::Box({1, 1})}});
  // Land that is switched off stops counting, so even its own centre at (30, 0) is expected not to
  // be land.
  BodyId sunk = world.CreateBody({.category = game::Category::Land, .position = {30, 0}, .shapes = {ShapeDesc::Box({1, 1})}});
  (void)world.SetEnabled(sunk, false);

  // The box covers x 8 to 12 and y -1 to 1, the circle y 4 to 6 above it, so (10, 3.5) falls in
  // the gap. (-4.9, -3.1) is inside the triangle's bounding box but outside the triangle, which
  // catches a check by bounds alone.
  struct Case {
    Vec2 point;
    bool land;
  } cases[] = {{{10, 0}, true},  {{11.9f, 0.9f}, true}, {{12.1f, 0}, false}, {{10, 5.9f}, true},
               {{10, 3.5f}, false}, {{-4, -4}, true},   {{-4.9f, -3.1f}, false}, {{0, 0}, false},
               {{20, 0}, false}, {{30, 0}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(world.IsOnLand(c.point), c.land) << c.point.x << ", " << c.point.y;
}

TEST(PhysicsWorldTest, BadShapesAreRefusedWithTheirFault) {
  // Corners in the fault text count from 0: the twin points (1, 0) are corners 1 and 2, and corner
  // 3 is (2, 1), which lies inside the square of the other four.
  struct Case {
    ShapeDesc shape;
    std::string fault;  // empty: accepted
  } cases[] = {
      {ShapeDesc::Box({1, 2}), ""},
      {ShapeDesc::Circle(0.5f), ""},
      {ShapeDesc::Polygon({{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 0}}), ""},
      {ShapeDesc::Box({0, 2}), "box half size"},
      {ShapeDesc::Circle(-1), "circle radius"},
      {ShapeDesc::Polygon({{0, 0}, {1, 0}}), "3 to 8 corners, got 2"},
      {ShapeDesc::Polygon(std::vector<Vec2>(9, Vec2{})), "3 to 8 corners, got 9"},
      {ShapeDesc::Polygon({{0, 0}, {1, 1}, {2, 2}}), "one line"},
      {ShapeDesc::Polygon({{0, 0}, {1, 0}, {1, 0}, {0, 1}}), "corners 1 and 2 coincide"},
      {ShapeDesc::Polygon({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}), "not convex at corner 3"},
  };
  PhysicsWorld world{game::kCollisionTable};
  BodyId body = world.CreateBody({});
  for (const Case& c : cases) {
    std::string fault = ValidateShape(c.shape);
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
      EXPECT_NO_THROW(world.AddShape(body, c.shape));
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
      EXPECT_THROW(world.AddShape(body, c.shape), std::invalid_argument);
      // A refused shape must not leave a half-made body behind; BodyCount after the loop still
      // expects only the one made above it.
      EXPECT_THROW((void)world.CreateBody({.shapes = {c.shape}}), std::invalid_argument);
    }
  }
  EXPECT_EQ(world.BodyCount(), 1u);
}

// Without the game's table every category would pass through every other, so
// a world used before it is given one, or given another while bodies exist,
// is wired wrongly.
TEST(PhysicsWorldTest, TheCollisionTableComesBeforeTheFirstBodyAndStaysWhileBodiesLive) {
  PhysicsWorld world;
  EXPECT_THROW((void)world.CreateBody({}), ProgrammingError);
  world.SetCollisionTable(game::kCollisionTable);
  BodyId body = world.CreateBody({.category = game::Category::Wall, .shapes = {ShapeDesc::Box({1, 1})}});
  EXPECT_THROW(world.SetCollisionTable({}), ProgrammingError);
  // The refused call must leave the old table in force, with nothing taken from the empty one it
  // was offered.
  EXPECT_EQ(world.Table().Rule(game::Category::Wall).blocks, game::kCollisionTable.Rule(game::Category::Wall).blocks);
  (void)world.DestroyBody(body);
  EXPECT_NO_THROW(world.SetCollisionTable(game::kCollisionTable));
}

TEST(PhysicsWorldTest, MassOverrideSurvivesShapeChanges) {
  PhysicsWorld world{game::kCollisionTable};
  BodyId body = world.CreateBody(
      {.type = BodyType::Dynamic, .category = game::Category::Boat, .mass = 500, .shapes = {ShapeDesc::Box({1, 2})}});
  EXPECT_FLOAT_EQ(world.Mass(body), 500);
  world.AddShape(body, ShapeDesc::Circle(1, {0, 3}));
  EXPECT_FLOAT_EQ(world.Mass(body), 500);
  // Zero drops the override and the mass comes from the shapes again at density 1: the 2 by 4 box
  // gives 8, the circle of radius 1 gives pi.
  world.SetMass(body, 0);
  EXPECT_FLOAT_EQ(world.Mass(body), 8 + 3.14159265f);
}

}  // namespace
}  // namespace engine
