// Guidance beyond the arrow on the shipped levels: the edge indicator follows
// the arrow's target in every phase, and the riding cameras frame enough of the
// sea, zooming with speed and easing on the game clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/view_camera.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_manager.h"
#include "game/level/play_cameras.h"
#include "support/piloted_game.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::PilotedGame;

struct WidthCase {
  const char* what;
  float speed;
  std::optional<Vec2> toTarget;
  float width;
};

TEST(ShotWidthTest, GrowsWithSpeedAndFramesATargetThatFits) {
  const ShotSettings s{.restWidth = 100, .fastWidth = 180, .fastSpeed = 10, .framingWidth = 200, .framingShare = 0.8f};
  const WidthCase cases[] = {
      {"at rest", 0, std::nullopt, 100},
      {"half speed", 5, std::nullopt, 140},
      {"astern counts as speed", -5, std::nullopt, 140},
      {"beyond full speed", 25, std::nullopt, 180},
      // 30 m up needs 30 × 2 / 0.8 = 75 m of height, 133.3 m of width.
      {"a target up ahead widens the view", 0, Vec2{0, 30}, 75 * 16.0f / 9.0f},
      {"a target to the side", 0, Vec2{-70, 0}, 175},
      {"a near target inside the speed's view", 10, Vec2{20, 10}, 180},
      {"a target beyond the framing width is left to the indicator", 0, Vec2{0, 60}, 100},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(ShotWidth(s, c.speed, c.toTarget), c.width, 0.01f);
  }
}

// With a band the display and the controls leave open, the body rides in the
// band's middle and a near target, above or below, is framed inside the band
// by widening and sliding the view; one too far keeps the plain shot.
TEST(ShotWidthTest, ABandedShotKeepsBodyAndTargetInTheUncoveredBand) {
  const ShotSettings s{.restWidth = 100, .fastWidth = 100, .fastSpeed = 10, .framingWidth = 200,
                       .framingShare = 0.8f, .framingShareUp = 1.0f, .bandTop = 0.7f, .bandBottom = 0.1f};
  // In view coordinates, a share of half the view's height above its middle.
  auto up = [](const Shot& shot, Vec2 p) { return (p.y - shot.centre.y) / (shot.width * 9.0f / 32.0f); };
  const Shot alone = FrameShot(s, 0, {5, 50}, std::nullopt);
  EXPECT_FLOAT_EQ(alone.width, 100);
  EXPECT_NEAR(up(alone, {5, 50}), 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(alone.centre.x, 5);
  for (Vec2 target : {Vec2{5, 70}, Vec2{5, 20}, Vec2{40, 45}}) {
    SCOPED_TRACE(target.y);
    const Shot shot = FrameShot(s, 0, {5, 50}, target);
    for (Vec2 p : {Vec2{5, 50}, target}) {
      EXPECT_LE(up(shot, p), 0.7f + 1e-4f);
      EXPECT_GE(up(shot, p), -0.1f - 1e-4f);
    }
    EXPECT_LE(shot.width, 200);
  }
  const Shot far = FrameShot(s, 0, {5, 50}, Vec2{5, -100});
  EXPECT_FLOAT_EQ(far.width, 100);
  EXPECT_NEAR(up(far, {5, 50}), 0.3f, 1e-4f);
}

struct Phase {
  GameObject* body = nullptr;
  bool boat = false;
};

Phase ActiveBody(int boat) {
  LevelManager* d = LevelManager::Instance;
  if (!d) return {};
  GameObject* rescuer = d->ThirdPersonPlayer.Get();
  GameObject* driven = d->Boats[std::size_t(boat - 1)].Get();
  if (rescuer && rescuer->ActiveInHierarchy()) return {rescuer, false};
  if (driven && driven->ActiveInHierarchy()) return {driven, true};
  return {};
}

bool Fading() {
  LevelManager* d = LevelManager::Instance;
  return d && (IsActive(d->BlackIn) || IsActive(d->BlackOut));
}

// Level 8 has all three phases and targets well over a hundred metres off.
TEST(GuidanceTest, TheIndicatorFollowsTheArrowsTargetOnFootAndInTheBoat) {
  PilotedGame game;
  int onFoot = 0, inBoat = 0, farInBoat = 0, restingWhileFading = 0, fadeFrames = 0;
  std::set<std::string> captions;
  game.Play(8, 1, [&] {
    GameObject* holder = game.Rt().Find("World/GuidanceIndicator");
    ArrowFollowTarget* arrow = ArrowFollowTarget::Instance;
    if (!holder || !arrow || game.Rt().GetClock().TimeScale() == 0) return;
    const auto* indicator = holder->GetComponent<engine::EdgeIndicator>();
    ASSERT_NE(indicator, nullptr);
    if (Fading()) {
      ++fadeFrames;
      restingWhileFading += indicator->Target() == nullptr;
      return;
    }
    const Phase phase = ActiveBody(1);
    GameObject* target = arrow->Target.Get();
    if (!phase.body || !target || !target->ActiveInHierarchy()) return;
    EXPECT_EQ(indicator->Target(), target);
    ASSERT_EQ(indicator->ReckonedFrom(), arrow->PositionToFollow.Get());
    captions.insert(indicator->Caption());
    if (phase.boat) {
      // The director has the arrow itself off while driving.
      EXPECT_FALSE(IsActive(LevelManager::Instance->Arrow));
      ++inBoat;
      farInBoat += indicator->Distance() > 100;
    } else {
      ++onFoot;
    }
  });
  EXPECT_GT(onFoot, 100);
  EXPECT_GT(inBoat, 100);
  EXPECT_GT(farInBoat, 20);
  EXPECT_GT(fadeFrames, 0);
  EXPECT_EQ(restingWhileFading, fadeFrames);
  // Every target of the parked-boat level is named for what waits there.
  EXPECT_EQ(captions, (std::set<std::string>{"Board", "Park", "Rescue", "To the boat", "Finish"}));
}

// Level 2 in the slowest boat: the boat camera starts from its rest width,
// widens as the boat gets up to speed, never jumps from one frame to the next,
// and the window always has a camera to look through.
TEST(GuidanceTest, TheBoatCameraZoomsOutWithSpeedAndEasesOnTheGameClock) {
  PilotedGame game;
  float widest = 0, narrowest = 1e9f, biggestStep = 0, last = -1;
  int framesWithoutCamera = 0, boatFrames = 0;
  double fastSince = -1;
  float widthAfterCruising = 0;
  game.Play(2, 1, [&] {
    if (game.Rt().GetClock().TimeScale() == 0) return;
    if (!engine::FindViewCamera(game.Rt())) ++framesWithoutCamera;
    const Phase phase = ActiveBody(1);
    GameObject* camera = game.Rt().Find("World/BoatCamera");
    if (!phase.boat || Fading() || !camera) {
      last = -1;
      return;
    }
    ++boatFrames;
    const float width = camera->GetComponent<engine::ViewCamera>()->ViewWidth();
    EXPECT_EQ(engine::FindViewCamera(game.Rt()), camera->GetComponent<engine::ViewCamera>());
    if (last > 0) biggestStep = std::max(biggestStep, std::abs(width - last));
    last = width;
    widest = std::max(widest, width);
    narrowest = std::min(narrowest, width);
    const float speed = phase.body->GetComponent<engine::RigidBody>()->Velocity().Length();
    const double now = game.Rt().GetClock().Time();
    if (speed < 8) fastSince = -1;
    else if (fastSince < 0) fastSince = now;
    if (fastSince >= 0 && now - fastSince > 3) widthAfterCruising = std::max(widthAfterCruising, width);
  });
  const FollowCamera& follow = *game.Rt().Find("World/BoatCamera")->GetComponent<FollowCamera>();
  const ShotSettings& shot = follow.Settings();
  EXPECT_GT(boatFrames, 200);
  EXPECT_EQ(framesWithoutCamera, 0);
  EXPECT_GE(narrowest, shot.restWidth - 0.01f);
  // Wider than its framing width only to keep a rock in reach in the open band.
  EXPECT_LE(widest, shot.framingWidth * follow.DangerWidening + 0.01f);
  // Cruising near the top speed of 9 m/s for 3 s shows most of the fast width.
  EXPECT_GT(widthAfterCruising, shot.restWidth + 0.7f * (shot.fastWidth - shot.restWidth) * 8 / shot.fastSpeed);
  // At 20 frames a second an ease at 1.5 a second moves at most 7.2 % of the
  // gap a frame: a few metres, never a cut.
  EXPECT_LT(biggestStep, 0.075f * (shot.framingWidth - shot.restWidth));
}

}  // namespace
}  // namespace game
