/*
 * Drives the selected boat through tagged zones and checks the gauge, the zones and the level's
 * state. Each step inside a hold zone adds a hundredth to one gauge shared by all zones, and the
 * step that fills it uses the zone up. Parking then sends the rescuer off, a passenger zone boards
 * people and the end zone completes the level. Other tags act once, on entry. The boat must be
 * switched on and run for one frame first. The zone tests call its handlers directly, and the last
 * test relies on physics.
 */
#include "game/level/player_boat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/controllers/boat_audio.h"
#include "game/ads/huawei_ads_manager.h"
#include "support/play_scene_rig.h"

namespace {

using testing_support::PlayRig;
using testing_support::RigOptions;

// The selected boat switched on and started, as in its first boat phase.
struct BoatRig : PlayRig {
  explicit BoatRig(RigOptions o = {}) : PlayRig(std::move(o)) {
    SelectedBoatObject().SetActive(true);
    Frames(1);
  }
  engine::GameObject& Zone(const std::string& tag, engine::Vec3 at = {}, bool collider = false) {
    engine::GameObject& z = rt.GetScenes().Active()->CreateObject(tag + "Zone");
    z.SetTag(tag);
    z.GetTransform().SetPosition(at);
    // The collider is added only for physics. It is a trigger eight units wide, so it reaches four
    // units either side of its centre.
    if (collider) z.AddComponent<engine::BoxCollider>(engine::Vec2{8, 8}, true);
    return z;
  }
  game::PlayerBoat& boat() { return SelectedBoat(); }
  // Stays until the zone is used up, at most `limit`; returns how many it took.
  int HoldUntilUsed(engine::GameObject& zone, int limit = 500) {
    // Counting from one makes the result the number of the step that used the zone up.
    for (int i = 1; i <= limit; ++i) {
      boat().OnTriggerStay(zone);
      // The zone is marked as destroyed at once but freed only at the end of a frame. No frame
      // runs in this loop, so the reference stays usable.
      if (zone.IsDestroyed()) return i;
    }
    // No count of steps can be negative, so a zone that never completes fails the caller's
    // comparison.
    return -1;
  }
  void Hold(engine::GameObject& zone, int steps) {
    for (int i = 0; i < steps; ++i) boat().OnTriggerStay(zone);
  }
};

TEST(PlayerBoatTest, RegistersWhenFirstSwitchedOnAndRoutesItsSoundsToTheEffectsGroup) {
  // The plain rig leaves the boat off, so the moment of registration can be seen. It happens on
  // the switch-on itself, while the sounds are set up on the first frame.
  PlayRig rig(RigOptions().Boat(2));
  EXPECT_EQ(game::PlayerBoat::Instance, nullptr);
  rig.boats[1]->SetActive(true);
  EXPECT_EQ(game::PlayerBoat::Instance, rig.playerBoats[1]);
  rig.logs.clear();
  rig.Frames(1);
  game::PlayerBoat& boat = *rig.playerBoats[1];
  // The boat keeps its index counted from zero, so the second boat reads 1.
  EXPECT_EQ(boat.Boat, 1);
  ASSERT_NE(boat.engineSoundAudioSource.Get(), nullptr);
  EXPECT_EQ(boat.engineSoundAudioSource->Name(), "All Audio Sources");
  EXPECT_EQ(boat.totalChildsOfEngineSound, 2);
  EXPECT_NE(std::find(rig.logs.begin(), rig.logs.end(), "2"), rig.logs.end());
  engine::BoatAudio audio = engine::BoatAudio::Find(*rig.boats[1]);
  EXPECT_EQ(audio.engine->OutputGroup(), "GameSound");
  EXPECT_EQ(audio.water->OutputGroup(), "GameSound");
}

TEST(PlayerBoatTest, ParkingHoldCompletesOnThe101stStepAndSendsTheRescuerOffAtTheSpot) {
  BoatRig rig;
  engine::GameObject& parking = rig.Zone("BoatParking", {42, 0, 17});
  parking.GetTransform().SetRotation(engine::Quat::Euler(0, 70, 0));
  // A hundred additions of 0.01 in single precision end just below 1, so the gauge looks full but
  // the zone is not used yet. One more step takes it over.
  rig.Hold(parking, 100);
  EXPECT_FALSE(parking.IsDestroyed());
  EXPECT_LT(rig.gauge->FillAmount(), 1.0f);
  EXPECT_GT(rig.gauge->FillAmount(), 0.99f);
  EXPECT_FALSE(rig.director->IsRoutineRunning("EnableThirdPersonPlayerAndDummyBoat"));
  rig.Hold(parking, 1);
  EXPECT_TRUE(parking.IsDestroyed());
  EXPECT_EQ(rig.gauge->FillAmount(), 0);
  // The dummy boat takes over the place and heading of the parking zone, so the rescuer sets off
  // from where the player parked.
  EXPECT_EQ(rig.dummyBoats[0]->GetTransform().Position(), (engine::Vec3{42, 0, 17}));
  EXPECT_NEAR(rig.dummyBoats[0]->GetTransform().Rotation().YawDegrees(), 70, 1e-3f);
  EXPECT_TRUE(rig.director->IsRoutineRunning("EnableThirdPersonPlayerAndDummyBoat"));
}

struct HoldCase {
  const char* tag;
  // This is what the gauge shows once the zone is used: parking and passenger zones empty it for
  // the next hold, while the end zone leaves it full.
  float fillAfter;
};

class HoldZoneTest : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldZoneTest, AHoldFromAnEmptyGaugeCompletesOnThe101stStepNotThe100th) {
  BoatRig rig;
  engine::GameObject& zone = rig.Zone(GetParam().tag);
  EXPECT_EQ(rig.HoldUntilUsed(zone), 101);
  EXPECT_EQ(rig.gauge->FillAmount(), GetParam().fillAfter);
}

INSTANTIATE_TEST_SUITE_P(Zones, HoldZoneTest,
                         testing::Values(HoldCase{"BoatParking", 0}, HoldCase{"PickPassengers", 0},
                                         HoldCase{"EndPoint", 1}),
                         [](const testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.tag); });

TEST(PlayerBoatTest, LeavingAParkingZoneAfter60StepsEmptiesTheGaugeAndTheNextHoldStartsOver) {
  BoatRig rig;
  engine::GameObject& parking = rig.Zone("BoatParking");
  rig.Hold(parking, 60);
  EXPECT_NEAR(rig.gauge->FillAmount(), 0.6f, 1e-4f);
  // Only leaving empties the gauge here. Without that, the next hold would need just 41 steps and
  // not 101.
  rig.boat().OnTriggerExit(parking);
  EXPECT_EQ(rig.gauge->FillAmount(), 0);
  EXPECT_EQ(rig.HoldUntilUsed(parking), 101);
}

TEST(PlayerBoatTest, LeavingAPassengerZoneKeepsTheFillSoTheEndZoneNeedsOnly41MoreSteps) {
  BoatRig rig;
  engine::GameObject& pick = rig.Zone("PickPassengers");
  rig.Hold(pick, 60);
  rig.boat().OnTriggerExit(pick);
  EXPECT_NEAR(rig.gauge->FillAmount(), 0.6f, 1e-4f);
  engine::GameObject& end = rig.Zone("EndPoint");
  // The 60 steps left over from the passenger zone count towards this one, and 60 + 41 = 101.
  EXPECT_EQ(rig.HoldUntilUsed(end), 41);
  EXPECT_TRUE(rig.gm->IsGameEnded) << "the level is complete";
  EXPECT_FALSE(pick.IsDestroyed());
}

TEST(PlayerBoatTest, InsideTwoOverlappingHoldZonesTheGaugeFillsTwicePerStep) {
  BoatRig rig;
  engine::GameObject& a = rig.Zone("PickPassengers");
  engine::GameObject& b = rig.Zone("PickPassengers");
  // Fifty steps in two zones make a hundred additions, which stop just short of full, as a hundred
  // steps in one zone do.
  for (int step = 1; step <= 50; ++step) {
    rig.boat().OnTriggerStay(a);
    rig.boat().OnTriggerStay(b);
  }
  EXPECT_FALSE(a.IsDestroyed());
  EXPECT_FALSE(b.IsDestroyed());
  EXPECT_NEAR(rig.gauge->FillAmount(), 1.0f, 1e-5f);
  rig.boat().OnTriggerStay(a);  // the 101st addition
  EXPECT_TRUE(a.IsDestroyed());
  // The first zone emptied the gauge when it completed, so this addition starts from zero and
  // leaves 0.01. The second zone has to be held afresh.
  rig.boat().OnTriggerStay(b);
  EXPECT_FALSE(b.IsDestroyed());
  EXPECT_FLOAT_EQ(rig.gauge->FillAmount(), 0.01f);
}

TEST(PlayerBoatTest, PassengersRaiseTheCounterBy2AtOnceAndBoardBehindTheFadeThenTheArrowMovesOn) {
  BoatRig rig(RigOptions().Targets(4).Passengers(2));
  rig.RunTo(9);
  rig.director->SetBoatControls();
  rig.RunTo(12);
  // This confirms the starting point: the arrow is at 2 before boarding, so the later move to 3
  // comes from the boarding alone.
  ASSERT_EQ(rig.arrow->TargetIndex, 2);
  const int before = rig.ui->TotalRescued;
  engine::GameObject& pick = rig.Zone("PickPassengers");
  ASSERT_EQ(rig.HoldUntilUsed(pick), 101);
  // The later times are measured from the step that used the zone up: the swap behind the fade is
  // due 2 s after it and the arrow's move 3 s after it.
  const double t0 = rig.Time();
  EXPECT_EQ(rig.ui->TotalRescued, before + 2);
  EXPECT_TRUE(PlayRig::On(rig.blackIn));

  // Just before the two seconds are up the passengers must still be in place, since the swap has
  // to wait until the picture is dark.
  rig.RunTo(t0 + 1.98);
  EXPECT_TRUE(PlayRig::On(rig.passengers[0]));
  rig.RunTo(t0 + 2);
  engine::GameObject* figures = rig.boatFigures[0];
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_FALSE(PlayRig::On(rig.passengers[p]));
    EXPECT_TRUE(PlayRig::On(figures->Child(p))) << figures->Child(p)->Name();
  }
  EXPECT_FALSE(PlayRig::On(rig.blackIn));
  EXPECT_TRUE(PlayRig::On(rig.blackOut));
  EXPECT_EQ(rig.arrow->TargetIndex, 2);

  rig.RunTo(t0 + 2.98);
  EXPECT_EQ(rig.arrow->TargetIndex, 2);
  rig.RunTo(t0 + 3);
  EXPECT_FALSE(PlayRig::On(rig.blackOut));
  EXPECT_EQ(rig.arrow->TargetIndex, 3);
  // The two people were counted when the hold completed, so boarding must not count them again.
  EXPECT_EQ(rig.ui->TotalRescued, before + 2);
}

struct TouchCase {
  const char* tag;
  bool fails, destroyed, looks;
};

class BoatTouchTest : public testing::TestWithParam<TouchCase> {};

TEST_P(BoatTouchTest, EnteringAZoneReactsToItsTagAndNeverFillsTheGauge) {
  const TouchCase& c = GetParam();
  BoatRig rig;
  engine::GameObject& zone = rig.Zone(c.tag);
  // The component is expected to be off for every tag but "Look", so entering that zone is what
  // switches it on.
  auto& look = zone.AddComponent<game::LookAt>();
  rig.boat().OnTriggerEnter(zone);
  EXPECT_EQ(rig.gm->IsGameEnded, c.fails);
  EXPECT_EQ(zone.IsDestroyed(), c.destroyed);
  EXPECT_EQ(look.Enabled(), c.looks);
  EXPECT_EQ(rig.gauge->FillAmount(), 0);
  if (c.looks) {
    // The target is read only after a frame, which gives the newly enabled component time to run.
    rig.Frames(1);
    EXPECT_EQ(look.Target.Get(), rig.boats[0]);
  }
}

// "BoatParking" does nothing on entry because it works by holding, and "Character" is picked up by
// the rescuer, not by the boat.
INSTANTIATE_TEST_SUITE_P(Tags, BoatTouchTest,
                         testing::Values(TouchCase{"GameOVer", true, false, false},
                                         TouchCase{"Look", false, false, true},
                                         TouchCase{"BoatTarget", false, true, false},
                                         TouchCase{"BoatParking", false, false, false},
                                         TouchCase{"Character", false, false, false}),
                         [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.tag); });

TEST(PlayerBoatTest, ADangerZoneAfterTheEndZoneChangesNothing) {
  BoatRig rig;
  ASSERT_EQ(rig.HoldUntilUsed(rig.Zone("EndPoint")), 101);
  rig.Frames(25);
  // The level is already complete, so this failure must be ignored. The frames after it give both
  // delayed flows time to end before the clock is read.
  rig.boat().OnTriggerEnter(rig.Zone("GameOVer"));
  rig.Frames(150);
  EXPECT_FALSE(rig.ui->IsInvoking("SetLevelFail"));
  EXPECT_EQ(rig.rt.GetClock().TimeScale(), 0) << "frozen by the completed level, not unfrozen by a failure";
}

// Level 2 types the boat's story into the description panel.
struct StoryRig : PlayRig {
  explicit StoryRig(int level)
      : PlayRig(RigOptions().Level(level).Story("Hé!").Platform(engine::PlatformKind::Android)) {
    ui->StopAllRoutines();  // the interface's own typing of the mission text
    descriptionImage->SetActive(false);
    // This marker shows whether the story was typed: it stays in place if nothing writes to the
    // panel.
    descriptionText->SetText("mission");
    game::HuaweiAdsManager::Instance->IsbannerShown = true;
  }
};

TEST(PlayerBoatTest, InLevel2TheStoryIsTypedOnceWhileTheBannerIsHidden) {
  StoryRig rig(2);
  rig.SelectedBoatObject().SetActive(true);
  std::vector<std::string> typed;
  // A negative time means not seen yet, and the loop below runs until the panel is hidden or 200
  // frames have passed.
  double lastChar = -1, hidden = -1;
  for (int i = 0; i < 200 && hidden < 0; ++i) {
    rig.Frames(1);
    // A text is recorded only when it changes, and the first frame is recorded whatever it shows.
    // The first character must therefore be there by then, or "mission" would head the list.
    if (typed.empty() || typed.back() != rig.descriptionText->GetText()) {
      typed.push_back(rig.descriptionText->GetText());
      lastChar = rig.Time();
      EXPECT_TRUE(PlayRig::On(rig.descriptionImage));
      EXPECT_FALSE(game::HuaweiAdsManager::Instance->IsbannerShown);
    }
    if (!PlayRig::On(rig.descriptionImage)) hidden = rig.Time();
  }
  // The accented letter takes two bytes in UTF-8. Typing by bytes would show half a letter and add
  // a fourth entry.
  EXPECT_EQ(typed, (std::vector<std::string>{"H", "Hé", "Hé!"}));
  EXPECT_GE(hidden - lastChar, 2.05 - 1e-6) << "the last character's pause, then 2 s";
  EXPECT_LE(hidden - lastChar, 2.05 + 0.04);
  EXPECT_TRUE(game::HuaweiAdsManager::Instance->IsbannerShown);

  // Switching the boat off and on again is what a later boat phase does, and it must not type the
  // story a second time.
  rig.SelectedBoatObject().SetActive(false);
  rig.Frames(5);
  rig.SelectedBoatObject().SetActive(true);
  rig.Frames(100);
  EXPECT_EQ(rig.descriptionText->GetText(), "Hé!");
  EXPECT_FALSE(PlayRig::On(rig.descriptionImage));
  EXPECT_FALSE(rig.SelectedBoat().IsRoutineRunning("PlayText"));
}

TEST(PlayerBoatTest, OutsideLevel2NothingIsTyped) {
  StoryRig rig(3);
  rig.SelectedBoatObject().SetActive(true);
  rig.Frames(150);
  EXPECT_EQ(rig.descriptionText->GetText(), "mission");
  EXPECT_FALSE(PlayRig::On(rig.descriptionImage));
  EXPECT_TRUE(game::HuaweiAdsManager::Instance->IsbannerShown);
}

TEST(PlayerBoatTest, RealPhysicsHoldsAndLeavesZonesAndAUsedZoneNeverFiresAgain) {
  BoatRig rig;
  const engine::Vec3 home = rig.SelectedBoatObject().GetTransform().Position();
  // The zones are 30 units apart and each reaches only 4 from its centre, so the boat is never in
  // both at once.
  engine::GameObject& parking = rig.Zone("BoatParking", home + engine::Vec3{0, 0, 30}, true);
  engine::GameObject& end = rig.Zone("EndPoint", home, true);

  // Every step inside counts, the entering one included: the 101st completes.
  const game::ObjRef endRef = &end;  // freed at the end of the frame that destroys it
  int steps = 0;
  while (endRef && steps < 200) {
    rig.Frames(1);
    ++steps;
  }
  EXPECT_EQ(steps, 101);
  EXPECT_TRUE(rig.gm->IsGameEnded);
  EXPECT_EQ(rig.gauge->FillAmount(), 1);

  // The end zone leaves the gauge full, so it is emptied by hand. Any step still counted for the
  // used zone would then show as a fill above zero.
  rig.gauge->SetFillAmount(0);
  rig.Frames(5);
  EXPECT_EQ(rig.gauge->FillAmount(), 0) << "the destroyed end zone is gone";

  rig.SelectedBoatObject().GetTransform().SetPosition(home + engine::Vec3{0, 0, 30});
  rig.Frames(60);
  EXPECT_NEAR(rig.gauge->FillAmount(), 0.6f, 1e-4f);
  // This spot is outside both zones, so the next frame reports the boat leaving the parking zone,
  // and that empties the gauge at 60 steps without using the zone up.
  rig.SelectedBoatObject().GetTransform().SetPosition(home + engine::Vec3{0, 0, 60});
  rig.Frames(1);
  EXPECT_EQ(rig.gauge->FillAmount(), 0);
  EXPECT_FALSE(parking.IsDestroyed());
}

}  // namespace
