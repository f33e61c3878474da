/*
 * Steps a play scene through its timed switches and checks, at chosen moments, which objects are
 * on, where they stand and what the arrow points at. A test builds a rig for a level and a boat,
 * moves game time on with Frames or RunTo, and asks the director for a change of phase. A change
 * takes three seconds: the screen darkens for two, the switch happens in the dark, and the
 * clearing takes one more. RunTo takes a moment of game time, not a length, so the moments within
 * a test go up.
 */
#include "game/level/level_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/audio/sound_manager.h"
#include "support/play_scene_rig.h"

namespace {

using testing_support::PlayRig;
using testing_support::RigOptions;

// Compares position and yaw within small tolerances; pitch, roll and scale are left out, so two
// objects that differ just in those still count as the same pose.
bool SamePose(const engine::GameObject* a, const engine::GameObject* b) {
  const engine::Transform &ta = a->GetTransform(), &tb = b->GetTransform();
  return engine::Distance(ta.Position(), tb.Position()) < 1e-4f &&
         std::fabs(ta.Rotation().YawDegrees() - tb.Rotation().YawDegrees()) < 1e-3f;
}

TEST(LevelManagerTest, SwitchesOnTheSelectedLevelAndThePlayMusicWhenTheSceneLoads) {
  PlayRig rig(RigOptions().Level(3).Boat(2));
  EXPECT_EQ(game::LevelManager::Instance, rig.director);
  EXPECT_EQ(rig.director->Level, 3);
  // The rig's options count boats from one and the director from zero, so Boat(2) reads back as 1,
  // while the level stays 3 on both sides and is found at index 2 of the array.
  EXPECT_EQ(rig.director->Boat, 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(PlayRig::On(rig.levels[std::size_t(i)]), i == 2) << "Level" << i + 1;
  EXPECT_EQ(game::LevelsData::Instance, rig.data);
  EXPECT_TRUE(PlayRig::On(rig.startCamera));

  game::SoundManager* sound = game::SoundManager::Instance;
  // An assertion that stops the test, because the three loops are dereferenced right below.
  ASSERT_TRUE(sound && sound->MainBackgroundLoop && sound->GamePlayLoop && sound->WavesSound);
  EXPECT_FALSE(sound->MainBackgroundLoop->Owner().ActiveSelf());
  EXPECT_TRUE(sound->GamePlayLoop->Owner().ActiveSelf());
  EXPECT_TRUE(sound->WavesSound->Owner().ActiveSelf());
}

TEST(LevelManagerTest, OpeningTimelineFromTheFirstFrameToTheFirstArrowTarget) {
  PlayRig rig(RigOptions().Level(3).Boat(2));
  rig.Frames(1);
  // First frame: the selected dummy boat shows at the boat start; the boat is
  // placed there too but stays off; the rescuer is placed but off.
  EXPECT_TRUE(PlayRig::On(rig.dummyBoats[1]));
  EXPECT_FALSE(PlayRig::On(rig.dummyBoats[0]));
  EXPECT_FALSE(PlayRig::On(rig.dummyBoats[2]));
  EXPECT_TRUE(SamePose(rig.dummyBoats[1], rig.boatStart));
  EXPECT_TRUE(SamePose(rig.boats[1], rig.boatStart));
  EXPECT_FALSE(PlayRig::On(rig.boats[1]));
  EXPECT_TRUE(SamePose(rig.thirdPerson, rig.thirdPersonStart));
  EXPECT_FALSE(PlayRig::On(rig.thirdPerson));
  // The selected boat is known from the first frame, although its object stays off until the boat
  // phase.
  EXPECT_EQ(rig.director->SelectedBoat(), rig.boats[1]);
  EXPECT_EQ(rig.director->ControlTarget(), nullptr) << "the opening: nothing to steer";
  EXPECT_EQ(rig.director->Phase(), game::PlayPhase::Opening);
  EXPECT_FALSE(rig.director->FadeOn());
  EXPECT_EQ(game::PlayState::Current(), static_cast<const game::PlayState*>(rig.director))
      << "the director is the one play state everyone asks";

  // One frame is 0.02 s, so 4.98 is the last frame before the fade at 5.0. The pairs of moments
  // below pin each switch to its exact frame in the same way.
  rig.RunTo(4.98);
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  rig.RunTo(5.0);
  EXPECT_TRUE(PlayRig::On(rig.blackIn));
  EXPECT_TRUE(rig.director->FadeOn());
  EXPECT_EQ(rig.director->Phase(), game::PlayPhase::Opening) << "nothing switched until the dark step";
  EXPECT_TRUE(PlayRig::On(rig.startCamera));

  rig.RunTo(6.98);
  EXPECT_FALSE(PlayRig::On(rig.thirdPerson));
  // The dark step, two seconds after the fade began: camera, rescuer, controls and arrow change
  // together while the screen is black.
  rig.RunTo(7.0);
  EXPECT_FALSE(PlayRig::On(rig.startCamera));
  EXPECT_TRUE(PlayRig::On(rig.arrowObject));
  EXPECT_TRUE(PlayRig::On(rig.thirdPerson));
  EXPECT_TRUE(PlayRig::On(rig.thirdPersonControls));
  EXPECT_EQ(rig.director->ControlTarget(), rig.player);
  EXPECT_EQ(rig.director->Phase(), game::PlayPhase::OnFoot);
  EXPECT_TRUE(rig.director->FadeOn()) << "still clearing";
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  EXPECT_TRUE(PlayRig::On(rig.blackOut));
  EXPECT_EQ(rig.arrow->PositionToFollow.Get(), rig.playerFollow);
  EXPECT_FALSE(rig.arrow->IsBoatActive);
  // The index counts the targets handed out so far. It is 0 here, and a second later it is 1 while
  // the arrow points at targets[0], so it runs one ahead of the array.
  EXPECT_EQ(rig.arrow->TargetIndex, 0);

  rig.RunTo(7.98);
  EXPECT_TRUE(PlayRig::On(rig.blackOut));
  EXPECT_TRUE(PlayRig::On(rig.descriptionImage));
  rig.RunTo(8.0);
  EXPECT_FALSE(PlayRig::On(rig.blackOut));
  EXPECT_FALSE(rig.director->FadeOn());
  EXPECT_EQ(rig.arrow->TargetIndex, 1);
  EXPECT_EQ(rig.arrow->Target.Get(), rig.targets[0]);
  EXPECT_TRUE(PlayRig::On(rig.targets[0]));
  EXPECT_FALSE(PlayRig::On(rig.targets[1]));
  // The interface ends the description and starts the play display.
  EXPECT_FALSE(PlayRig::On(rig.descriptionImage));
  EXPECT_TRUE(PlayRig::On(rig.timeImage));
}

TEST(LevelManagerTest, APauseDuringTheOpeningDelaysTheFadeByThePause) {
  PlayRig rig;
  rig.RunTo(2.0);
  // At time scale 0 the 50 frames add a second of real time and no game time. The fade still comes
  // at game second 5, which is real second 6.
  rig.rt.SetTimeScale(0);
  rig.Frames(50);  // 1 s of real time
  rig.rt.SetTimeScale(1);
  rig.RunTo(4.98);
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  rig.RunTo(5.0);
  EXPECT_TRUE(PlayRig::On(rig.blackIn));
  EXPECT_NEAR(rig.rt.GetClock().RealTime(), 6.0, 1e-6);
}

class BoatPhaseTest : public testing::TestWithParam<int> {};

// The parameter is the boat's number from one; b is its index in the rig's arrays.
TEST_P(BoatPhaseTest, EntersTheBoatPhaseWithTheSelectedBoatAndAdvancesTheArrowThoughItGoesOff) {
  const int boat = GetParam();
  const std::size_t b = std::size_t(boat - 1);
  PlayRig rig(RigOptions().Boat(boat));
  // The opening has cleared at 8 s, so at 9 s no earlier fade can be mistaken for the one asked
  // for below. That one switches at 11 and is gone at 12.
  rig.RunTo(9);
  ASSERT_EQ(rig.arrow->TargetIndex, 1);
  rig.director->SetBoatControls();
  EXPECT_TRUE(PlayRig::On(rig.blackIn));
  rig.RunTo(10.98);
  EXPECT_FALSE(PlayRig::On(rig.boats[b]));
  rig.RunTo(11);
  // The arrow's object is off in the boat phase, yet its target moves on, so the next phase on
  // foot continues from the right one.
  EXPECT_EQ(rig.arrow->TargetIndex, 2);
  EXPECT_TRUE(PlayRig::On(rig.targets[1]));
  EXPECT_FALSE(PlayRig::On(rig.arrowObject));
  EXPECT_FALSE(PlayRig::On(rig.thirdPerson));
  EXPECT_FALSE(PlayRig::On(rig.thirdPersonControls));
  EXPECT_FALSE(PlayRig::On(rig.dummyBoats[b]));
  EXPECT_EQ(rig.arrow->PositionToFollow.Get(), rig.boatFollow[b]);
  EXPECT_TRUE(rig.arrow->IsBoatActive);
  EXPECT_TRUE(rig.buttons->Enabled());
  EXPECT_TRUE(PlayRig::On(rig.boatControls));
  EXPECT_TRUE(PlayRig::On(rig.boats[b]));
  EXPECT_EQ(rig.director->ControlTarget(), rig.boats[b]);
  EXPECT_EQ(rig.director->Phase(), game::PlayPhase::Boat);
  for (std::size_t other = 0; other < 3; ++other)
    if (other != b) {
      EXPECT_FALSE(PlayRig::On(rig.boats[other]));
    }
  EXPECT_TRUE(PlayRig::On(rig.boatCamera));
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  EXPECT_TRUE(PlayRig::On(rig.blackOut));
  rig.RunTo(12);
  EXPECT_FALSE(PlayRig::On(rig.blackOut));
  EXPECT_EQ(game::PlayerBoat::Instance, rig.playerBoats[b]);
}

INSTANTIATE_TEST_SUITE_P(Boats, BoatPhaseTest, testing::Values(1, 2, 3));

TEST(LevelManagerTest, TheDummyBoatPhasePutsTheRescuerOnTheDummyBoatAndKeepsTheDrivingButtonsOn) {
  PlayRig rig(RigOptions().Boat(3));
  rig.RunTo(9);
  rig.director->SetBoatControls();
  rig.RunTo(13);
  rig.director->SetDummyBoat();
  // Asked for at 13, switched at 15. The index has gone from 1 after the opening to 2 with the
  // boat and 3 here.
  rig.RunTo(15);
  EXPECT_FALSE(PlayRig::On(rig.boats[2]));
  EXPECT_FALSE(PlayRig::On(rig.boatCamera));
  EXPECT_FALSE(PlayRig::On(rig.boatControls));
  EXPECT_TRUE(PlayRig::On(rig.arrowObject));
  EXPECT_EQ(rig.arrow->TargetIndex, 3);
  EXPECT_TRUE(PlayRig::On(rig.endPoint)) << "the third target was the last";
  EXPECT_EQ(rig.arrow->PositionToFollow.Get(), rig.playerFollow);
  EXPECT_FALSE(rig.arrow->IsBoatActive);
  EXPECT_EQ(rig.director->Phase(), game::PlayPhase::OnFoot);
  EXPECT_EQ(rig.director->ControlTarget(), rig.player);
  EXPECT_TRUE(SamePose(rig.player, rig.standOnDummy[2]));
  EXPECT_TRUE(PlayRig::On(rig.dummyBoats[2]));
  EXPECT_TRUE(PlayRig::On(rig.thirdPerson));
  EXPECT_TRUE(PlayRig::On(rig.thirdPersonControls));
  EXPECT_TRUE(PlayRig::On(rig.blackOut));
  EXPECT_TRUE(rig.buttons->Enabled());
  rig.RunTo(16);
  EXPECT_FALSE(PlayRig::On(rig.blackOut));
}

enum class Phase { Boat, DummyBoat };

// Two requests and the seconds between them; the name becomes part of the test's name.
struct OverlapCase {
  const char* name;
  Phase first, second;
  double gap;
};

class OverlappingPhasesTest : public testing::TestWithParam<OverlapCase> {};

TEST_P(OverlappingPhasesTest, BothRoutinesRunAndTheOneWhoseSwitchCameLastWins) {
  const OverlapCase& c = GetParam();
  // Five targets, so that two advances after the opening end at index 3 without using up the list.
  PlayRig rig(RigOptions().Targets(5));
  rig.RunTo(9);
  auto ask = [&](Phase p) { p == Phase::Boat ? rig.director->SetBoatControls() : rig.director->SetDummyBoat(); };
  auto routine = [](Phase p) { return p == Phase::Boat ? "EnableBoatControls" : "EnableThirdPersonPlayerAndDummyBoat"; };
  ask(c.first);
  rig.RunTo(9 + c.gap);
  ask(c.second);
  // Even the longest gap overlaps: asked for at 9, the first routine switches at 11 and clears
  // until 12, and the second request comes at 11.5.
  EXPECT_TRUE(rig.director->IsRoutineRunning(routine(c.first)));
  EXPECT_TRUE(rig.director->IsRoutineRunning(routine(c.second)));
  // The second routine needs 3 s from its request; the extra half second puts the checks after its
  // clearing.
  rig.RunTo(9 + c.gap + 3.5);
  EXPECT_EQ(rig.arrow->TargetIndex, 3) << "each routine advanced the arrow once";
  const bool inBoat = c.second == Phase::Boat;
  EXPECT_EQ(PlayRig::On(rig.boats[0]), inBoat);
  EXPECT_EQ(PlayRig::On(rig.boatCamera), inBoat);
  EXPECT_EQ(PlayRig::On(rig.boatControls), inBoat);
  EXPECT_EQ(PlayRig::On(rig.thirdPerson), !inBoat);
  EXPECT_EQ(PlayRig::On(rig.dummyBoats[0]), !inBoat);
  EXPECT_EQ(PlayRig::On(rig.arrowObject), !inBoat);
  EXPECT_EQ(rig.arrow->IsBoatActive, inBoat);
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  EXPECT_FALSE(PlayRig::On(rig.blackOut));
}

// GoogleTest accepts just letters, digits and underscores in these names, and they must differ
// from one another.
INSTANTIATE_TEST_SUITE_P(
    Pairs, OverlappingPhasesTest,
    testing::Values(OverlapCase{"BoatThenDummyHalfASecondLater", Phase::Boat, Phase::DummyBoat, 0.5},
                    OverlapCase{"DummyThenBoatHalfASecondLater", Phase::DummyBoat, Phase::Boat, 0.5},
                    OverlapCase{"BoatThenDummyDuringTheClearing", Phase::Boat, Phase::DummyBoat, 2.5},
                    OverlapCase{"BoatTwiceAtOnce", Phase::Boat, Phase::Boat, 0.0}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

}  // namespace
