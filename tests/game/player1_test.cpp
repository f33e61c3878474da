/*
 * Sends the rescuer into tagged zones and reads what changed: which figures are on, where the
 * arrow points, the counters and the director's routines. A person taken from the water appears as
 * a carried figure, then moves to a seat on the dummy boat or to the beach. Seating the last one
 * hands over to the boat in some levels. The rescuer must be switched on and run for one frame
 * before it is touched, as that frame sets its seats and passenger count. Touches are mostly
 * direct calls to the trigger handler, and the last test uses real physics.
 */
#include "game/level/player1.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/core/data_provider.h"
#include "support/play_scene_rig.h"

namespace {

using testing_support::PlayRig;
using testing_support::RigOptions;

// The rescuer and the arrow switched on and started, as after the opening.
struct RescuerRig : PlayRig {
  explicit RescuerRig(RigOptions o = {}) : PlayRig(std::move(o)) {
    arrowObject->SetActive(true);
    thirdPerson->SetActive(true);
    // SetActive alone is not enough: the seats and the number of passengers to pick are taken on
    // the first frame, and the touches below depend on them.
    Frames(1);
  }
  // The zone has no collider, so physics never reports it. It acts only when a test passes it to
  // Touch.
  engine::GameObject& Zone(const std::string& tag) {
    engine::GameObject& z = rt.GetScenes().Active()->CreateObject(tag + "Zone");
    z.SetTag(tag);
    return z;
  }
  game::Player1& p() { return *player1; }
  void Touch(engine::GameObject& zone) { player1->OnTriggerEnter(zone); }
  // Picks person i from the water and seats them on the dummy boat.
  void Rescue(std::size_t i, engine::GameObject& dummyZone) {
    Touch(*people[i]);
    Touch(dummyZone);
  }
  // The index starts at 0 and goes up by one for each pick and each seating or drop, so one full
  // rescue moves it by two.
  int Arrow() const { return arrow->TargetIndex; }
};

TEST(Player1Test, TheSeatedSetIsFourSlotsUnlessTheSceneSaysOtherwise) {
  // This rescuer belongs to no scene and has run no frame, so it shows the default that the first
  // frame later replaces.
  game::Player1 fresh;
  EXPECT_EQ(fresh.CharactersOnDummyBoat.size(), 4u);
}

class SeatedSetTest : public testing::TestWithParam<int> {};

TEST_P(SeatedSetTest, FirstFrameTakesTheSelectedBoatsSeatsTheLevelsCountAndRoutesTheSwimmingSounds) {
  const int boat = GetParam();
  PlayRig rig(RigOptions().Level(9).Boat(boat).People(3));
  // The shipped rescuer has one swimming sound; a second shows that each is counted and routed.
  engine::GameObject* swimming = rig.player->Find("Swimming_ Particles & Sounds");
  ASSERT_NE(swimming, nullptr);
  // The second sound is added before the rescuer is switched on, because the children are counted
  // and routed on its first frame.
  rig.rt.GetScenes().Active()->CreateObject("SwimmingSound2", swimming).AddComponent<engine::AudioSource>();
  rig.thirdPerson->SetActive(true);
  rig.logs.clear();
  rig.Frames(1);
  game::Player1& p = *rig.player1;
  EXPECT_EQ(p.NoOfPassengersToPick, 3);
  ASSERT_EQ(p.CharactersOnDummyBoat.size(), 3u);
  // Boats are numbered from one and the rig's seats from zero, so boat 2 must yield the seats at
  // index 1.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(p.CharactersOnDummyBoat[i].Get(), rig.seated[std::size_t(boat - 1)][i]);
  ASSERT_NE(p.engineSoundAudioSource.Get(), nullptr);
  EXPECT_EQ(p.engineSoundAudioSource->Name(), "Swimming_ Particles & Sounds");
  EXPECT_EQ(p.totalChildsOfEngineSound, 2);
  EXPECT_NE(std::find(rig.logs.begin(), rig.logs.end(), "2"), rig.logs.end());
  for (engine::GameObject* child : p.engineSoundAudioSource->Children())
    EXPECT_EQ(child->GetComponent<engine::AudioSource>()->OutputGroup(), "GameSound");
}

INSTANTIATE_TEST_SUITE_P(Boats, SeatedSetTest, testing::Values(1, 2, 3));

TEST(Player1Test, PicksAPersonUpByNameAndIgnoresASecondWhileCarrying) {
  RescuerRig rig(RigOptions().People(2));
  // The second person is taken first, so a figure chosen by order and not by name would show the
  // wrong one.
  rig.Touch(*rig.people[1]);
  EXPECT_TRUE(PlayRig::On(rig.carried[1]));
  EXPECT_FALSE(PlayRig::On(rig.carried[0]));
  EXPECT_FALSE(PlayRig::On(rig.people[1]));
  EXPECT_TRUE(rig.p().CheckCurrentDummyCharacterStatus());
  EXPECT_EQ(rig.ui->TotalRescued, 1);
  EXPECT_EQ(rig.Arrow(), 1);

  // One person is carried at a time. The other must stay in the water, uncounted, or there would
  // be nobody left there to fetch on the next trip.
  rig.Touch(*rig.people[0]);
  EXPECT_TRUE(PlayRig::On(rig.people[0])) << "stays in the water";
  EXPECT_FALSE(PlayRig::On(rig.carried[0]));
  EXPECT_EQ(rig.ui->TotalRescued, 1);
  EXPECT_EQ(rig.Arrow(), 1);
}

TEST(Player1Test, APersonWhoseNameMatchesNoFigureIsTakenButNothingIsShown) {
  RescuerRig rig(RigOptions().People(1));
  engine::GameObject& stranger = rig.Zone("Character");
  rig.Touch(stranger);
  EXPECT_FALSE(PlayRig::On(&stranger));
  // No figure is on, so the rescuer counts as carrying nobody although the total went up and the
  // person left the water.
  EXPECT_FALSE(rig.p().CheckCurrentDummyCharacterStatus());
  EXPECT_EQ(rig.ui->TotalRescued, 1);
}

TEST(Player1Test, SeatsTheCarriedPersonOnTheDummyBoatWhoseZoneStaysAndIgnoresAnEmptyTouch) {
  RescuerRig rig(RigOptions().Boat(2).People(2));
  engine::GameObject& dummy = rig.Zone("DummyBoat");
  // With nobody carried, the touch must not move the arrow or the count, or both would run ahead
  // of the people really brought.
  rig.Touch(dummy);
  EXPECT_EQ(rig.p().PassengersPicked, 0);
  EXPECT_EQ(rig.Arrow(), 0);

  rig.Touch(*rig.people[1]);
  rig.Touch(dummy);
  EXPECT_FALSE(PlayRig::On(rig.carried[1]));
  EXPECT_TRUE(PlayRig::On(rig.seated[1][1]));
  EXPECT_FALSE(PlayRig::On(rig.seated[0][1])) << "another boat's seat";
  EXPECT_EQ(rig.p().PassengersPicked, 1);
  EXPECT_EQ(rig.Arrow(), 2);
  // The same zone serves every person in turn, so unlike a drop zone it has to stay on after use.
  EXPECT_TRUE(PlayRig::On(&dummy));
  EXPECT_EQ(rig.ui->TotalRescued, 1) << "seating is not counted again";
}

TEST(Player1Test, ADropZoneIsUsedOnceAndSwitchedOffEvenWithNobodyCarried) {
  RescuerRig rig(RigOptions().People(2));
  engine::GameObject& emptyDrop = rig.Zone("DropCharacter");
  rig.Touch(emptyDrop);
  EXPECT_FALSE(PlayRig::On(&emptyDrop));
  EXPECT_EQ(rig.Arrow(), 0);
  for (auto* fig : rig.beach) EXPECT_FALSE(PlayRig::On(fig));

  rig.Touch(*rig.people[1]);
  // The first zone was used up by the empty touch, so the real drop needs a new one.
  engine::GameObject& drop = rig.Zone("DropCharacter");
  rig.Touch(drop);
  EXPECT_FALSE(PlayRig::On(&drop));
  EXPECT_FALSE(PlayRig::On(rig.carried[1]));
  EXPECT_TRUE(PlayRig::On(rig.beach[1]));
  EXPECT_FALSE(PlayRig::On(rig.beach[0]));
  // The pick and the drop make two steps, which confirms that the earlier empty touch added none.
  EXPECT_EQ(rig.Arrow(), 2);
  // A person left on the beach is not a passenger, so only seating on the dummy boat raises this
  // count.
  EXPECT_EQ(rig.p().PassengersPicked, 0);
}

struct TouchCase {
  const char* tag;
  // The flags stand for the zone being switched off, the routine that hands control to the boat
  // being started, the game being ended, and the success line being logged.
  bool zoneOff, toBoat, ended, logsComplete;
};

class RescuerTouchTest : public testing::TestWithParam<TouchCase> {};

TEST_P(RescuerTouchTest, ReactsToTheZoneItEnters) {
  const TouchCase& c = GetParam();
  RescuerRig rig;
  engine::GameObject& zone = rig.Zone(c.tag);
  rig.logs.clear();
  rig.Touch(zone);
  EXPECT_EQ(!PlayRig::On(&zone), c.zoneOff);
  EXPECT_EQ(rig.director->IsRoutineRunning("EnableBoatControls"), c.toBoat);
  EXPECT_EQ(rig.gm->IsGameEnded, c.ended);
  // Success and failure both end the game, so only this log line tells "EndPoint" from "GameOVer".
  EXPECT_EQ(std::count(rig.logs.begin(), rig.logs.end(), "complete") > 0, c.logsComplete);
  EXPECT_EQ(rig.ui->TotalRescued, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RescuerTouchTest,
    testing::Values(TouchCase{"BoatPickPoint", true, true, false, false},
                    TouchCase{"EndPoint", false, false, true, true},
                    TouchCase{"GameOVer", false, false, true, false},
                    TouchCase{"PickPassengers", false, false, false, false},
                    TouchCase{"Look", false, false, false, false}),
    [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.tag); });

class HandOverTest : public testing::TestWithParam<int> {};

TEST_P(HandOverTest, SeatingTheLastPersonHandsOverToTheBoatOnlyInLevels5_8_9_12And13) {
  const int level = GetParam();
  const bool handsOver = level == 5 || level == 8 || level == 9 || level == 12 || level == 13;
  // The number comes from the level data, so the last rescue in the test is also the last one the
  // level asks for.
  const int n = game::DataProvider::GetLevelsDataList()[std::size_t(level - 1)]->NoOfPassengersToPick;

  RescuerRig rig(RigOptions().Level(level).People(n).Passengers(2).Targets(8));
  // The boat has been driven to its parking spot before the people are fetched.
  rig.SelectedBoatObject().SetActive(true);
  rig.SelectedBoatObject().SetActive(false);
  engine::GameObject& dummy = rig.Zone("DummyBoat");
  // Everyone but the last is seated here. If a level asks for one person, the loop does not run
  // and the checks after it see an untouched start.
  for (int i = 0; i < n - 1; ++i) rig.Rescue(std::size_t(i), dummy);
  EXPECT_FALSE(rig.p().IsBoatOn);
  EXPECT_FALSE(rig.director->IsRoutineRunning("EnableBoatControls"));
  rig.Rescue(std::size_t(n - 1), dummy);

  EXPECT_EQ(rig.p().PassengersPicked, n);
  EXPECT_EQ(rig.p().IsBoatOn, handsOver);
  EXPECT_EQ(rig.director->IsRoutineRunning("EnableBoatControls"), handsOver);
  for (std::size_t p = 0; p < 2; ++p) {
    // The hand-over swaps the waiting passengers for the matching figures on the boat. In the
    // other levels the passengers stay where they are and the boat's figures stay off.
    EXPECT_EQ(PlayRig::On(rig.passengers[p]), !handsOver);
    EXPECT_EQ(rig.boatFigures[0]->Child(p)->ActiveSelf(), handsOver);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, HandOverTest, testing::Range(1, 16));

TEST(Player1Test, InLevel9TheHandOverComesWithTheThirdPersonAndOnlyOnce) {
  // Three rescues move the arrow to 6 and the boat phase moves it once more to 7, the last index
  // that eight targets allow.
  RescuerRig rig(RigOptions().Level(9).People(3).Targets(8));
  // The first switch-on registers the boat, which is then off again while the rescuer is on foot.
  rig.SelectedBoatObject().SetActive(true);
  rig.SelectedBoatObject().SetActive(false);
  engine::GameObject& dummy = rig.Zone("DummyBoat");
  rig.Rescue(0, dummy);
  rig.Rescue(1, dummy);
  EXPECT_FALSE(rig.p().IsBoatOn);
  rig.Rescue(2, dummy);
  EXPECT_TRUE(rig.p().IsBoatOn);
  EXPECT_EQ(rig.Arrow(), 6);
  // The routine has to finish first, because a second start could not be told from the first while
  // that one was still running.
  rig.RunTo(rig.Time() + 3.5);
  ASSERT_FALSE(rig.director->IsRoutineRunning("EnableBoatControls"));
  EXPECT_TRUE(PlayRig::On(rig.boats[0]));

  // All three are seated and nobody is carried, so this touch must not start the hand-over again
  // or count a fourth passenger.
  rig.Touch(dummy);
  EXPECT_FALSE(rig.director->IsRoutineRunning("EnableBoatControls"));
  EXPECT_EQ(rig.p().PassengersPicked, 3);
  EXPECT_EQ(rig.Arrow(), 7) << "the boat phase's own advance, nothing more";
}

TEST(Player1Test, RealPhysicsTheRescuerSwimsIntoAPersonAndCarriesThem) {
  RescuerRig rig(RigOptions().People(1));
  engine::GameObject& person = *rig.people[0];
  // The person lies two units along the direction of the walk, so holding the walk brings the
  // rescuer into the trigger without any direct call to the handler.
  person.GetTransform().SetPosition(rig.player->GetTransform().Position() + engine::Vec3{2, 0, 0});
  person.AddComponent<engine::CircleCollider>(0.5f, true);
  rig.rt.FindService<engine::Input>()->SetWalk({1, 0}, false, false);
  rig.Frames(60);
  EXPECT_TRUE(PlayRig::On(rig.carried[0]));
  EXPECT_FALSE(PlayRig::On(&person));
  EXPECT_EQ(rig.ui->TotalRescued, 1);
}

}  // namespace
