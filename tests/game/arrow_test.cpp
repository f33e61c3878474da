/*
 * Checks the arrow that leads the player from target to target, the component that turns an object
 * toward the selected boat, and the pulsing UI element. The arrow and boat tests build a PlayRig,
 * activate or enable the component under test, run frames, then read transforms and active flags.
 * The pulse tests use their own small runtime, holding one scene and a tween system. State is
 * mostly read after a frame has run, because following and turning show up in the transforms only
 * then.
 */
#include "game/level/arrow_follow_target.h"

#include <gtest/gtest.h>

#include "engine/tween/tween_system.h"
#include "support/play_scene_rig.h"

namespace {

using engine::Vec3;
using testing_support::PlayRig;
using testing_support::RigOptions;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct WalkCase {
  int targets;
  int advances;
};

class ArrowWalkTest : public testing::TestWithParam<WalkCase> {};

// The index stops at the number of targets, however many advances come. With 3 targets and 5
// advances, reached is 3: all three targets are on, Target stays on the third and the end zone is
// on. With 3 and 2, the third target and the end zone are still off.
TEST_P(ArrowWalkTest, SwitchesOnEachTargetInTurnAndTheEndZoneAfterTheLast) {
  const auto [n, advances] = GetParam();
  PlayRig rig(RigOptions().Targets(n));
  rig.arrowObject->SetActive(true);
  rig.Frames(1);
  ASSERT_EQ(rig.arrow->TotalTargets, n);
  for (int i = 0; i < advances; ++i) rig.arrow->UpdateArrowTarget();
  const int reached = std::min(advances, n);
  EXPECT_EQ(rig.arrow->TargetIndex, reached);
  for (int t = 0; t < n; ++t) EXPECT_EQ(PlayRig::On(rig.targets[std::size_t(t)]), t < reached) << "target " << t;
  EXPECT_EQ(rig.arrow->Target.Get(), reached ? rig.targets[std::size_t(reached - 1)] : nullptr);
  // Without targets there is no last one to reach, so the end zone stays off even though reached
  // equals n at 0.
  EXPECT_EQ(PlayRig::On(rig.endPoint), n > 0 && reached == n);
}

INSTANTIATE_TEST_SUITE_P(Walks, ArrowWalkTest,
                         testing::Values(WalkCase{0, 0}, WalkCase{0, 3}, WalkCase{1, 1}, WalkCase{3, 2},
                                         WalkCase{3, 3}, WalkCase{3, 5}));

TEST(ArrowFollowTargetTest, ALevelWithOneTargetShowsItAndTheEndZoneAtTheFirstAdvance) {
  PlayRig rig(RigOptions().Targets(1));
  // Stops just short of the first advance, so the next check pins it to the 8 second mark.
  rig.RunTo(7.98);
  EXPECT_FALSE(PlayRig::On(rig.endPoint));
  rig.RunTo(8);
  EXPECT_TRUE(PlayRig::On(rig.targets[0]));
  EXPECT_TRUE(PlayRig::On(rig.endPoint));
}

TEST(ArrowFollowTargetTest, LaterAdvancesLeaveTheEndZoneOnAndTargetsAreNeverSwitchedOff) {
  PlayRig rig(RigOptions().Targets(2));
  rig.arrowObject->SetActive(true);
  rig.Frames(1);
  rig.arrow->UpdateArrowTarget();
  rig.arrow->UpdateArrowTarget();
  rig.arrow->UpdateArrowTarget();
  EXPECT_TRUE(PlayRig::On(rig.endPoint));
  EXPECT_TRUE(PlayRig::On(rig.targets[0]));
  EXPECT_EQ(rig.arrow->Target.Get(), rig.targets[1]);
}

TEST(ArrowFollowTargetTest, HoversAboveTheRescuerOrBesideTheSelectedBoatAndFacesTheTarget) {
  PlayRig rig(RigOptions().Boat(2));
  rig.arrowObject->SetActive(true);
  rig.player->GetTransform().SetPosition({3, 0, 4});
  rig.Frames(1);
  // Kept so that the rotation can be compared exactly: without a target the arrow moves but must
  // not turn.
  const engine::Quat untouched = rig.arrowObject->GetTransform().Rotation();
  rig.arrow->SetArrowPositionOnThirdPerson();
  rig.Frames(1);
  ExpectNear(rig.arrowObject->GetTransform().Position(), rig.playerFollow->GetTransform().Position() + Vec3{0, 2.2f, 0});
  EXPECT_EQ(rig.arrowObject->GetTransform().Rotation(), untouched) << "no target yet";

  rig.arrow->SetArrowPositionOnBoat();
  // Boat numbers count from 1 and the array from 0, so boat 2 is entry 1. The choice is visible at
  // once; the arrow itself moves with the next frame.
  EXPECT_EQ(rig.arrow->PositionToFollow.Get(), rig.boatFollow[1]);
  rig.Frames(1);
  const Vec3 hover = rig.boatFollow[1]->GetTransform().Position() + Vec3{-0.5f, 2.0f, 0};
  ExpectNear(rig.arrowObject->GetTransform().Position(), hover);

  rig.arrow->UpdateArrowTarget();
  rig.Frames(1);
  // A reference, so the position check at the end of the test sees the later frame's move.
  const engine::Transform& t = rig.arrowObject->GetTransform();
  ExpectNear(t.Forward(), (rig.targets[0]->GetTransform().Position() - hover).Normalized());
  // A level right axis rules out roll, and the up check below rules out hanging upside down.
  EXPECT_NEAR(t.Right().y, 0, 1e-5f) << "the world's up axis is the arrow's up";
  EXPECT_GT(t.Rotation().Rotate(Vec3::Up()).y, 0);

  rig.arrow->SetArrowPositionOnThirdPerson();
  EXPECT_FALSE(rig.arrow->IsBoatActive);
  rig.Frames(1);
  ExpectNear(t.Position(), rig.playerFollow->GetTransform().Position() + Vec3{0, 2.2f, 0});
}

TEST(LookAtTest, StartsDisabledAndOnceEnabledFacesTheSelectedBoat) {
  PlayRig rig(RigOptions().Boat(3));
  engine::GameObject& statue = rig.rt.GetScenes().Active()->CreateObject("Statue");
  statue.GetTransform().SetPosition({0, 0, 0});
  auto& look = statue.AddComponent<game::LookAt>();
  rig.Frames(2);
  EXPECT_FALSE(look.Enabled());
  EXPECT_FALSE(look.HasStarted());
  rig.boats[2]->GetTransform().SetPosition({10, 0, 0});
  look.SetEnabled(true);
  rig.Frames(1);
  EXPECT_EQ(look.Target.Get(), rig.boats[2]);
  ExpectNear(statue.GetTransform().Forward(), {1, 0, 0});
  // Moving the boat again shows that the facing is updated after the start, not set just once.
  rig.boats[2]->GetTransform().SetPosition({0, 0, -10});
  rig.Frames(1);
  ExpectNear(statue.GetTransform().Forward(), {0, 0, -1});
}

// The scene builder captures this and fills both pointers during the load, so a Pulse must stay
// where it was built.
struct Pulse {
  engine::Runtime rt;
  engine::GameObject* element = nullptr;
  game::BubbleFastMine* bubble = nullptr;
  Pulse() {
    rt.AddService(std::make_unique<engine::TweenSystem>(rt));
    rt.GetScenes().SetBuildList({{"UI", [this](engine::Scene& s) {
                        element = &s.CreateObject("Play");
                        element->GetTransform().SetLocalScale({2, 2, 2});
                        bubble = &element->AddComponent<game::BubbleFastMine>();
                      }}});
    rt.GetScenes().LoadImmediate("UI");
    // A frame of zero length, so the tests start counting from no elapsed time.
    rt.Frame(0);
  }
  void Seconds(double s) { testing_support::RunSeconds(rt, s, 50); }
  float Scale() const { return element->GetTransform().LocalScale().x; }
};

// Each leg lasts 0.2 seconds and multiplies the current scale: 2 shrinks to 1.96, and 1.0204082,
// about 1/0.98, brings it back to about 2.
TEST(BubbleFastMineTest, ShrinksThenGrowsBackEveryFourTenthsOfASecondOnRealTime) {
  Pulse p;
  p.rt.SetTimeScale(0);  // a paused game still pulses
  p.Seconds(0.2);
  EXPECT_FLOAT_EQ(p.Scale(), 2 * 0.98f);
  p.Seconds(0.1);
  EXPECT_GT(p.Scale(), 2 * 0.98f);
  EXPECT_LT(p.Scale(), 2.0f);
  p.Seconds(0.1);
  EXPECT_FLOAT_EQ(p.Scale(), 2 * 0.98f * 1.0204082f);
  p.Seconds(0.2);
  EXPECT_FLOAT_EQ(p.Scale(), 2 * 0.98f * 1.0204082f * 0.98f);
}

TEST(BubbleFastMineTest, DisabledMidShrinkItKeepsItsScaleAndPulsesAroundItWhenEnabledAgain) {
  Pulse p;
  p.Seconds(0.1);
  const float reached = p.Scale();
  ASSERT_LT(reached, 2.0f);
  ASSERT_GT(reached, 2 * 0.98f);
  p.bubble->SetEnabled(false);
  EXPECT_FALSE(engine::Tweens().IsActive(engine::TweenHandle::FromId(p.bubble->id1)));
  EXPECT_EQ(engine::Tweens().ActiveCount(), 0u);
  p.Seconds(1);
  // Exact equality holds because no tween is left to write the scale.
  EXPECT_EQ(p.Scale(), reached);

  p.bubble->SetEnabled(true);
  p.Seconds(0.2);
  // Enabling starts a full shrink from the scale reached, not the rest of the interrupted one:
  // from 1.98 it would go to 1.9404, then back to about 1.98.
  EXPECT_FLOAT_EQ(p.Scale(), reached * 0.98f);
  p.Seconds(0.2);
  EXPECT_FLOAT_EQ(p.Scale(), reached * 0.98f * 1.0204082f);
  p.bubble->SetEnabled(false);
  EXPECT_FALSE(engine::Tweens().IsActive(engine::TweenHandle::FromId(p.bubble->id2)));
}

}  // namespace
