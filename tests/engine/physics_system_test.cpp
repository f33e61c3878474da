// links: rb_engine_physics rb_game_core
#include "engine/physics/physics_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/rigid_body.h"
#include "game/core/body_categories.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Checks PhysicsSystem through a whole Runtime: which trigger callbacks behaviours hear, how
// transforms and bodies follow each other, what blocks a mover and how a bad collider is reported.
// A test builds its scene in Game::Load, then calls Step, which runs one fixed step and returns
// the calls logged in it. TriggerLog writes to the Calls list it was given as callbacks arrive, so
// comparing lists also checks their order. Objects live in 3D while bodies live in a plane made of
// x and z; height plays no part.
class TriggerLog : public Behaviour {
 public:
  explicit TriggerLog(Calls& log) : log_(log) {}
  void OnTriggerEnter(GameObject& zone) override { Note("Enter", zone); }
  void OnTriggerStay(GameObject& zone) override { Note("Stay", zone); }
  void OnTriggerExit(GameObject& zone) override { Note("Exit", zone); }

 private:
  void Note(const char* what, GameObject& zone) { log_.push_back(Owner().Name() + "." + what + ":" + zone.Tag()); }
  Calls& log_;
};

// Runs a test's function from inside the Stay callback, so the world can be changed while events
// are still being handed out.
class OnStay : public Behaviour {
 public:
  explicit OnStay(std::function<void(GameObject&)> fn) : fn_(std::move(fn)) {}
  void OnTriggerStay(GameObject& zone) override { fn_(zone); }

 private:
  std::function<void(GameObject&)> fn_;
};

struct Game {
  Runtime rt;
  PhysicsSystem& physics = PhysicsSystem::Require(rt);
  Calls calls;

  // The table has to be in place before Load creates bodies: PhysicsWorld refuses to create one
  // without it.
  Game() { physics.SetCollisionTable(game::kCollisionTable); }

  void Load(std::function<void(Scene&)> build) {
    rt.GetScenes().SetBuildList({{"Test", std::move(build)}});
    rt.GetScenes().LoadImmediate("Test");
    // The first frame runs at time 0: Start, no fixed step.
    rt.Frame(0);
  }
  // One frame of 0.02 s is one fixed step.
  Calls Step() {
    // Cleared first, so calls from Load or the step before don't show up. The caller gets a copy,
    // as the TriggerLogs keep writing to this same list.
    calls.clear();
    rt.Frame(Clock::kFixedStep);
    return calls;
  }
};

// size is the full width and depth, so the default reaches 1 unit each way from at. The true
// passed to BoxCollider makes it a zone that reports bodies instead of stopping them.
GameObject& MakeZone(Scene& s, std::string name, std::string tag, Vec3 at, Vec2 size = {2, 2}) {
  GameObject& zone = s.CreateObject(std::move(name));
  zone.SetTag(std::move(tag));
  zone.GetTransform().SetPosition(at);
  zone.AddComponent<BoxCollider>(size, true);
  return zone;
}

GameObject& MakeSwimmer(Scene& s, std::string name, Vec3 at, Calls& calls,
                        std::function<void(GameObject&)> onStay = nullptr) {
  GameObject& body = s.CreateObject(std::move(name));
  body.GetTransform().SetPosition(at);
  body.AddComponent<RigidBody>(game::Category::Walker);
  body.AddComponent<CircleCollider>(0.25f);
  // Goes in before TriggerLog, since behaviours hear a callback in the order they were added: a
  // zone that onStay removes is already gone when the log's turn comes.
  if (onStay) body.AddComponent<OnStay>(std::move(onStay));
  body.AddComponent<TriggerLog>(calls);
  return body;
}

// At 5 units/s a step covers 0.1. The circle of radius 0.25 starts at x = -3 and touches the
// zone's edge at -1 once its centre reaches -1.25, 17.5 steps on, so step 18 enters. It clears the
// far edge past 1.25, after 42.5 steps, so step 43 exits and 17 quiet steps remain of the 60.
TEST(PhysicsSystemTest, ABodyMovingThroughAZoneEntersStaysOncePerStepAndLeaves) {
  Game g;
  GameObject* swimmer = nullptr;
  g.Load([&](Scene& s) {
    MakeZone(s, "End", "EndPoint", {0, 0, 0});
    swimmer = &MakeSwimmer(s, "Swimmer", {-3, 0.5f, 0}, g.calls);
  });
  swimmer->GetComponent<RigidBody>()->SetVelocity({5, 0});
  std::string trace;
  for (int i = 0; i < 60; ++i) {
    Calls c = g.Step();
    if (c.empty()) trace += '-';
    for (const std::string& call : c) {
      EXPECT_EQ(call.substr(call.find(':')), ":EndPoint");
      trace += call.starts_with("Swimmer.Enter") ? 'E' : call.starts_with("Swimmer.Stay") ? 'S' : 'X';
    }
  }
  // The step it comes in is a step inside: Enter, then Stay in the same step.
  EXPECT_EQ(trace, std::string(17, '-') + "ES" + std::string(24, 'S') + "X" + std::string(17, '-'));
  Vec3 p = swimmer->GetTransform().Position();
  EXPECT_NEAR(p.x, 3, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 0.5f);
}

enum class Removal { Destroy, Deactivate };

class RemovalInCallbackTest : public testing::TestWithParam<Removal> {};

// OnStay acts on A's first Stay in Doomed, which leaves only A.Enter:Doomed in the log. No Exit
// follows the removal, and B, though standing in both zones, hears only of Keep.
TEST_P(RemovalInCallbackTest, AZoneRemovedInsideOnTriggerStayNeverFiresAgain) {
  Game g;
  GameObject* doomed = nullptr;
  auto removeDoomed = [](GameObject& zone) {
    if (!zone.CompareTag("Doomed")) return;
    if (GetParam() == Removal::Destroy) Runtime::Current().Destroy(zone);
    else zone.SetActive(false);
  };
  g.Load([&](Scene& s) {
    doomed = &MakeZone(s, "Doomed", "Doomed", {0, 0, 0});
    MakeZone(s, "Keep", "Keep", {0, 0, 0});
    // A's first behaviour removes the zone; its second must not hear of it.
    MakeSwimmer(s, "A", {0, 0, 0}, g.calls, removeDoomed);
    MakeSwimmer(s, "B", {0.5f, 0, 0}, g.calls);
  });
  // A's first Stay in the zone removes it: A's own log, every later event of B
  // and every later step miss it.
  EXPECT_EQ(g.Step(), (Calls{"A.Enter:Doomed", "A.Enter:Keep", "A.Stay:Keep", "B.Enter:Keep", "B.Stay:Keep"}));
  EXPECT_EQ(g.Step(), (Calls{"A.Stay:Keep", "B.Stay:Keep"}));
  EXPECT_EQ(g.Step(), (Calls{"A.Stay:Keep", "B.Stay:Keep"}));
  // A deactivated zone still exists and can be switched on again, unlike a destroyed one. It gives
  // A a fresh Enter and is then removed once more by the same OnStay.
  if (GetParam() == Removal::Deactivate) {
    doomed->SetActive(true);
    EXPECT_EQ(g.Step(), (Calls{"A.Enter:Doomed", "A.Stay:Keep", "B.Stay:Keep"}));
    EXPECT_EQ(g.Step(), (Calls{"A.Stay:Keep", "B.Stay:Keep"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovalInCallbackTest, testing::Values(Removal::Destroy, Removal::Deactivate));

TEST(PhysicsSystemTest, ADeactivatedZoneStopsReportingUntilReactivated) {
  Game g;
  GameObject* zone = nullptr;
  g.Load([&](Scene& s) {
    zone = &MakeZone(s, "Parking", "BoatParking", {0, 0, 0});
    MakeSwimmer(s, "Body", {0, 0, 0}, g.calls);
  });
  EXPECT_EQ(g.Step(), (Calls{"Body.Enter:BoatParking", "Body.Stay:BoatParking"}));
  zone->SetActive(false);
  // Switching a zone off logs no Exit, so behaviours can't count on Enter and Exit coming in
  // pairs.
  EXPECT_EQ(g.Step(), Calls{});
  EXPECT_EQ(g.Step(), Calls{});
  zone->SetActive(true);
  EXPECT_EQ(g.Step(), (Calls{"Body.Enter:BoatParking", "Body.Stay:BoatParking"}));
  EXPECT_EQ(g.Step(), (Calls{"Body.Stay:BoatParking"}));
}

TEST(PhysicsSystemTest, ADeactivatedOrDestroyedBodyHearsNothingAndLeavesTheWorld) {
  Game g;
  GameObject *one = nullptr, *two = nullptr;
  g.Load([&](Scene& s) {
    MakeZone(s, "Zone", "Character", {0, 0, 0});
    one = &MakeSwimmer(s, "One", {0, 0, 0}, g.calls);
    two = &MakeSwimmer(s, "Two", {0, 0, 0}, g.calls);
  });
  g.Step();
  BodyId body = g.physics.BodyOf(*two);
  one->SetActive(false);
  g.rt.Destroy(*two);
  EXPECT_FALSE(g.physics.World().IsValid(body));
  EXPECT_FALSE(g.physics.World().IsEnabled(g.physics.BodyOf(*one)));
  EXPECT_EQ(g.Step(), Calls{});
  // Moved while inactive to a spot outside the zone. Reactivation must put the body there; left at
  // the origin it would log an Enter.
  one->GetTransform().SetPosition({9, 0, 9});
  one->SetActive(true);
  EXPECT_EQ(g.Step(), Calls{});
  EXPECT_EQ(g.physics.World().Position(g.physics.BodyOf(*one)), Vec2(9, 9));
}

TEST(PhysicsSystemTest, ZonesFollowTheirObjectsAndHandMovedBodiesJump) {
  Game g;
  GameObject *zone = nullptr, *body = nullptr;
  g.Load([&](Scene& s) {
    zone = &MakeZone(s, "Zone", "PickPassengers", {10, 0, 0});
    body = &MakeSwimmer(s, "Body", {0, 0, 0}, g.calls);
  });
  EXPECT_EQ(g.Step(), Calls{});
  zone->GetTransform().SetPosition({0, 0, 0.5f});
  EXPECT_EQ(g.Step(), (Calls{"Body.Enter:PickPassengers", "Body.Stay:PickPassengers"}));
  body->GetTransform().SetPosition({-20, 0, 0});
  EXPECT_EQ(g.Step(), (Calls{"Body.Exit:PickPassengers"}));
  EXPECT_EQ(g.physics.World().Position(g.physics.BodyOf(*body)), Vec2(-20, 0));
}

// A zone is carried by its parent, also after steps in which nothing moved
// (those are not compared), and a body in two zones at once is in both.
TEST(PhysicsSystemTest, ZonesFollowAMovedParentAfterStillStepsAndOverlapTogether) {
  Game g;
  GameObject *holder = nullptr, *body = nullptr;
  g.Load([&](Scene& s) {
    holder = &s.CreateObject("Holder");
    holder->GetTransform().SetPosition({10, 0, 0});
    // SetParent keeps the local position, so {0, 0, 0} now means the holder's own spot at x = 10,
    // out of the body's reach.
    MakeZone(s, "Near", "Character", {0, 0, 0}).SetParent(holder);
    MakeZone(s, "Far", "EndPoint", {30, 0, 0});
    MakeZone(s, "Here", "DropCharacter", {0, 0, 0.5f});
    body = &MakeSwimmer(s, "Body", {0, 0, 0}, g.calls);
  });
  EXPECT_EQ(g.Step(), (Calls{"Body.Enter:DropCharacter", "Body.Stay:DropCharacter"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Step(), Calls{"Body.Stay:DropCharacter"});
  holder->GetTransform().SetPosition({0, 0, -0.5f});
  Calls both = g.Step();
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (Calls{"Body.Enter:Character", "Body.Stay:Character", "Body.Stay:DropCharacter"}));
  holder->GetTransform().SetPosition({-10, 0, 0});
  EXPECT_EQ(g.Step(), (Calls{"Body.Exit:Character", "Body.Stay:DropCharacter"}));
}

TEST(PhysicsSystemTest, TheObjectTakesTheBodysYawAndKeepsItsTilt) {
  Game g;
  GameObject* body = nullptr;
  g.Load([&](Scene& s) {
    body = &MakeSwimmer(s, "Body", {0, 0, 0}, g.calls);
    body->GetTransform().SetRotation(Quat::Euler(10, 0, 0));
  });
  constexpr float kHalfPi = 1.5707963f;
  // Body angle and yaw have opposite signs: -90 degrees here reads as a yaw of +90.
  g.physics.World().SetAngle(g.physics.BodyOf(*body), -kHalfPi);
  g.Step();
  Quat q = body->GetTransform().Rotation();
  EXPECT_NEAR(q.YawDegrees(), 90, 1e-3f);
  // A turn about the up axis leaves the height of the tilted up vector alone: cos 10 degrees is
  // about 0.985, where a lost tilt would give 1.
  EXPECT_NEAR(q.Rotate(Vec3::Up()).y, std::cos(10 * kDegToRad), 1e-4f);
}

struct BlockCase {
  BodyCategory mover;
  bool land;
  bool blocked;
};

class BlockingTest : public testing::TestWithParam<BlockCase> {};

// The block spans x from 2 to 4, so a mover of radius 0.5 that is stopped rests with its centre
// near 1.5; 0.05 allows for slack in the contact. One that passes covers 150 * 0.1 = 15 units and
// ends near 10.
TEST_P(BlockingTest, BoatsStopAtLandAndWallsWalkersOnlyAtWalls) {
  Game g;
  GameObject* mover = nullptr;
  g.Load([&](Scene& s) {
    GameObject& block = s.CreateObject("Block");
    block.GetTransform().SetPosition({3, 0, 0});
    block.AddComponent<BoxCollider>(Vec2{2, 10});
    if (GetParam().land) block.AddComponent<LandArea>();
    mover = &s.CreateObject("Mover");
    mover->GetTransform().SetPosition({-5, 0, 0});
    mover->AddComponent<RigidBody>(GetParam().mover);
    mover->AddComponent<CircleCollider>(0.5f);
  });
  EXPECT_EQ(g.physics.IsOnLand({3, 0, 0}), GetParam().land);
  for (int i = 0; i < 150; ++i) {
    // Set again before each step, because a contact takes the speed away and a blocked mover must
    // keep pushing.
    mover->GetComponent<RigidBody>()->SetVelocity({5, 0});
    g.Step();
  }
  float x = mover->GetTransform().Position().x;
  if (GetParam().blocked) EXPECT_LT(x, 1.5f + 0.05f);
  else EXPECT_GT(x, 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockingTest,
                         testing::Values(BlockCase{game::Category::Boat, true, true},
                                         BlockCase{game::Category::Boat, false, true},
                                         BlockCase{game::Category::Walker, true, false},
                                         BlockCase{game::Category::Walker, false, true}));

TEST(PhysicsSystemTest, ABadColliderIsLeftOutWithAMessageNamingItsObject) {
  Game g;
  std::vector<std::string> errors;
  // Subscribed before Load, since the message comes from there. Log events of any kind are kept,
  // so errors[0] is simply the first one.
  g.rt.GetEvents().Subscribe([&](const Json& e) {
    if (e.value("type", "") == "log") errors.push_back(e.value("text", ""));
  });
  GameObject* rock = nullptr;
  g.Load([&](Scene& s) {
    GameObject& island = s.CreateObject("Island");
    rock = &s.CreateObject("Rock", &island);
    rock->AddComponent<LandArea>();
    rock->AddComponent<BoxCollider>(Vec2{2, 2});
    rock->AddComponent<PolygonCollider>(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}});
  });
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("'Island/Rock'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("one line"), std::string::npos) << errors[0];
  // Three corners on one line cost Rock only its polygon; the box, 1 unit each way, still counts
  // as land.
  EXPECT_TRUE(g.physics.IsOnLand({0.5f, 0, 0.5f}));
}

}  // namespace
}  // namespace engine
