// links: rb_engine_controllers
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/controllers/boat_audio.h"
#include "engine/controllers/character_controller.h"
#include "engine/controllers/driving_buttons.h"
#include "engine/controllers/mobile_control_mode.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "support/frame_stepper.h"

namespace engine {
namespace {

struct Game {
  Runtime rt;
  Input& input = rt.AddService(std::make_unique<Input>());
  PhysicsSystem& physics = PhysicsSystem::Require(rt);

  void Load(std::function<void(Scene&)> build) {
    rt.SetBuildList({{"Test", std::move(build)}});
    rt.LoadSceneImmediate("Test");
    rt.Frame(0);
  }
  void Steps(int n) { testing_support::RunSteps(rt, n); }
};

AudioClipPtr Tone() { return std::make_shared<AudioClip>("tone", 1, std::vector<float>(441, 0.1f)); }

VehicleController& MakeBoat(Scene& s, int preset, Vec3 at) {
  GameObject& boat = s.CreateObject("Boat" + std::to_string(preset + 1));
  boat.GetTransform().SetPosition(at);
  boat.AddComponent<RigidBody>(BodyCategory::Boat);
  boat.AddComponent<BoxCollider>(Vec2{1.2f, 3.0f});
  BoatAudio::Create(boat, Tone(), Tone());
  return boat.AddComponent<VehicleController>(BoatTuning::Preset(preset));
}

struct BoatRun {
  float topSpeed = 0;
  float secondsTo6 = -1;  // time to reach 6 units/s from rest
};

// Three boats far apart on open water, all driven by the one input.
std::vector<BoatRun> DriveThreeBoatsStraight() {
  Game g;
  std::vector<VehicleController*> boats;
  g.Load([&](Scene& s) {
    for (int i = 0; i < 3; ++i) boats.push_back(&MakeBoat(s, i, {i * 200.0f, 0, 0}));
  });
  g.input.SetDrive(1, 0, false);
  std::vector<BoatRun> runs(3);
  for (int step = 1; step <= 500; ++step) {
    g.Steps(1);
    for (int i = 0; i < 3; ++i) {
      float v = boats[i]->ForwardSpeed();
      runs[i].topSpeed = std::max(runs[i].topSpeed, v);
      if (runs[i].secondsTo6 < 0 && v >= 6) runs[i].secondsTo6 = step * float(Clock::kFixedStep);
    }
  }
  return runs;
}

TEST(VehicleControllerTest, TheThreeBoatsAreEachFasterQuickerAndTighterThanTheOneBefore) {
  std::vector<BoatRun> straight = DriveThreeBoatsStraight();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(straight[i].topSpeed, BoatTuning::Preset(i).maxSpeed, 0.3f) << "boat " << i + 1;
    ASSERT_GT(straight[i].secondsTo6, 0) << "boat " << i + 1;
  }
  EXPECT_LT(straight[0].topSpeed, straight[1].topSpeed);
  EXPECT_LT(straight[1].topSpeed, straight[2].topSpeed);
  EXPECT_GT(straight[0].secondsTo6, straight[1].secondsTo6);
  EXPECT_GT(straight[1].secondsTo6, straight[2].secondsTo6);
}

TEST(VehicleControllerTest, FullLockTurnsTheBetterBoatsOnATighterCircle) {
  // Radius of the settled circle: speed over turn rate, measured from the pose.
  std::vector<float> radius;
  for (int i = 0; i < 3; ++i) {
    Game g;
    VehicleController* boat = nullptr;
    g.Load([&](Scene& s) { boat = &MakeBoat(s, i, {}); });
    g.input.SetDrive(1, 1, false);
    g.Steps(400);
    float yaw0 = boat->GetTransform().Rotation().YawDegrees();
    g.Steps(10);
    float dYaw = std::remainder(boat->GetTransform().Rotation().YawDegrees() - yaw0, 360.0f) * kDegToRad;
    ASSERT_GT(dYaw, 0) << "positive steer turns to starboard, clockwise from above";
    radius.push_back(boat->ForwardSpeed() * 10 * float(Clock::kFixedStep) / dYaw);
  }
  EXPECT_GT(radius[0], radius[1]);
  EXPECT_GT(radius[1], radius[2]);
}

TEST(VehicleControllerTest, ReadsTheInputOnlyWhileItsBoatIsActiveAndPitchFollowsSpeed) {
  Game g;
  VehicleController* boat = nullptr;
  g.Load([&](Scene& s) { boat = &MakeBoat(s, 1, {}); });
  BoatAudio audio = BoatAudio::Find(boat->Owner());
  ASSERT_NE(audio.engine, nullptr);
  ASSERT_NE(audio.water, nullptr);
  EXPECT_EQ(audio.container->Name(), "All Audio Sources");
  EXPECT_EQ(audio.container->Children().size(), 2u);
  EXPECT_TRUE(audio.engine->Loop());

  g.Steps(1);
  const float idlePitch = audio.engine->Pitch();
  EXPECT_FLOAT_EQ(idlePitch, boat->SoundCurve().idlePitch);
  boat->Owner().SetActive(false);
  g.input.SetDrive(1, 0, false);
  g.Steps(50);
  boat->Owner().SetActive(true);
  EXPECT_EQ(boat->GetTransform().Position(), Vec3{});
  g.Steps(100);
  EXPECT_GT(boat->GetTransform().Position().z, 5.0f) << "the bow is +z";
  EXPECT_GT(audio.engine->Pitch(), idlePitch + 0.3f);
  EXPECT_GT(audio.water->Volume(), boat->SoundCurve().idleWaterVolume);
}

struct Rescuer {
  CharacterController* controller = nullptr;
  GameObject* effects = nullptr;
};

Rescuer MakeRescuer(Scene& s, Vec3 at) {
  GameObject& player = s.CreateObject("Player");
  player.GetTransform().SetPosition(at);
  player.AddComponent<RigidBody>(BodyCategory::Walker);
  player.AddComponent<CircleCollider>(0.3f);
  Rescuer r;
  r.effects = &SwimmingEffects::Create(player, {Tone(), Tone()});
  r.controller = &player.AddComponent<CharacterController>();
  return r;
}

void MakeLand(Scene& s, Vec3 at, Vec2 size) {
  GameObject& land = s.CreateObject("Land");
  land.GetTransform().SetPosition(at);
  land.AddComponent<BoxCollider>(size);
  land.AddComponent<LandArea>();
}

TEST(CharacterControllerTest, WalksOnLandSwimsSlowerInWaterAndPlaysTheSwimmingSoundsOnlyThere) {
  for (bool sprint : {false, true}) {
    Game g;
    g.rt.AddService(std::make_unique<AudioMixer>());
    Rescuer r;
    g.Load([&](Scene& s) {
      MakeLand(s, {0, 0, 0}, {20, 10});
      r = MakeRescuer(s, {-9, 0, 0});
    });
    ASSERT_EQ(r.effects->Name(), "Swimming_ Particles & Sounds");
    auto sounds = [&] {
      int playing = 0;
      for (GameObject* c : r.effects->Children()) playing += c->GetComponent<AudioSource>()->IsPlaying();
      return playing;
    };
    g.input.SetWalk({1, 0}, sprint, false);
    g.Steps(50);
    const float landSpeed = r.controller->Speed();
    EXPECT_FALSE(r.controller->IsSwimming());
    EXPECT_EQ(sounds(), 0);
    g.Steps(300);
    ASSERT_GT(r.controller->GetTransform().Position().x, 12.0f) << "well off the shore";
    EXPECT_TRUE(r.controller->IsSwimming());
    EXPECT_LT(r.controller->Speed(), landSpeed * 0.75f) << "sprint " << sprint;
    EXPECT_EQ(sounds(), 2);
    r.controller->Owner().SetActive(false);
    EXPECT_EQ(sounds(), 0);
  }
}

TEST(CharacterControllerTest, AHopLiftsTheRescuerAndSetsItDownWhereItWas) {
  Game g;
  Rescuer r;
  g.Load([&](Scene& s) {
    MakeLand(s, {0, 0, 0}, {10, 10});
    r = MakeRescuer(s, {0, 0.5f, 0});
  });
  g.input.SetWalk({}, false, true);
  g.Steps(15);
  g.input.SetWalk({}, false, false);
  EXPECT_GT(r.controller->GetTransform().Position().y, 0.5f + 0.3f);
  g.Steps(30);
  EXPECT_NEAR(r.controller->GetTransform().Position().y, 0.5f, 1e-5f);
}

TEST(MobileControlModeTest, IsUnsetUntilChosenAndReportsEachChoice) {
  Runtime rt;
  std::vector<std::string> reported;
  rt.Events().Subscribe([&](const Json& e) {
    if (e["type"] == "control_mode") reported.push_back(e["mode"]);
  });
  EXPECT_EQ(GetMobileControlMode(), std::nullopt);
  SetMobileControlMode(MobileControlMode::Joystick);
  SetMobileControlMode(MobileControlMode::Tilt);
  EXPECT_EQ(GetMobileControlMode(), MobileControlMode::Tilt);
  EXPECT_EQ(reported, (std::vector<std::string>{"Joystick", "Tilt"}));
  EXPECT_EQ(MobileControlModeFromIndex(1), MobileControlMode::SteeringWheel);
  EXPECT_EQ(MobileControlModeFromIndex(4), std::nullopt);
}

struct PressCase {
  const char* name;
  MobileControlMode mode;
  Vec2 pointer;
  float tilt;
  float throttle, steer;
  bool brake;
};

class DrivingButtonsTest : public testing::TestWithParam<PressCase> {};

TEST_P(DrivingButtonsTest, TurnsAPressIntoDriveValuesAndLetsGoOnRelease) {
  const PressCase& c = GetParam();
  Game g;
  DrivingButtons* buttons = nullptr;
  g.Load([&](Scene& s) { buttons = &s.CreateObject("Canvas").AddComponent<DrivingButtons>(); });
  SetMobileControlMode(c.mode);
  buttons->SetTilt(c.tilt);
  g.input.SetPointer(c.pointer, true);
  g.Steps(2);
  EXPECT_EQ(g.input.Throttle(), 0) << "the component starts disabled";

  buttons->SetEnabled(true);
  g.Steps(2);
  EXPECT_NEAR(g.input.Throttle(), c.throttle, 1e-5f);
  EXPECT_NEAR(g.input.Steer(), c.steer, 1e-5f);
  EXPECT_EQ(g.input.Brake(), c.brake);

  g.input.SetPointer(c.pointer, false);
  g.Steps(1);
  EXPECT_EQ(g.input.Throttle(), 0);
  EXPECT_NEAR(g.input.Steer(), c.mode == MobileControlMode::Tilt ? c.tilt : 0.0f, 1e-5f);
  EXPECT_FALSE(g.input.Brake());
}

const DrivingLayout kLayout;
INSTANTIATE_TEST_SUITE_P(
    Modes, DrivingButtonsTest,
    testing::Values(
        PressCase{"ArrowAhead", MobileControlMode::ArrowButtons, kLayout.ahead.center, 0, 1, 0, false},
        PressCase{"ArrowAstern", MobileControlMode::ArrowButtons, kLayout.astern.center, 0, -1, 0, false},
        PressCase{"ArrowLeft", MobileControlMode::ArrowButtons, kLayout.left.center, 0, 0, -1, false},
        PressCase{"ArrowBrake", MobileControlMode::ArrowButtons, kLayout.brake.center, 0, 0, 0, true},
        PressCase{"ArrowNowhere", MobileControlMode::ArrowButtons, {0, 0}, 0, 0, 0, false},
        PressCase{"WheelHalfRight", MobileControlMode::SteeringWheel, kLayout.wheel.center + Vec2{70, 0}, 0, 0,
                  0.5f, false},
        PressCase{"WheelPedal", MobileControlMode::SteeringWheel, kLayout.ahead.center, 0, 1, 0, false},
        PressCase{"TiltAndPedal", MobileControlMode::Tilt, kLayout.ahead.center, -0.4f, 1, -0.4f, false},
        PressCase{"JoystickUpRight", MobileControlMode::Joystick, kLayout.joystick.center + Vec2{60, 60}, 0,
                  0.5f, 0.5f, false},
        PressCase{"JoystickPastTheRim", MobileControlMode::Joystick, kLayout.joystick.center + Vec2{0, 119}, 0,
                  119.0f / 120, 0, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(DrivingButtonsTest, DoesNothingWithoutAModeAndKeepsTheAxesItDoesNotGovern) {
  Game g;
  DrivingButtons* buttons = nullptr;
  g.Load([&](Scene& s) { buttons = &s.CreateObject("Canvas").AddComponent<DrivingButtons>(); });
  buttons->SetEnabled(true);
  g.input.SetPointer(kLayout.ahead.center, true);
  g.Steps(2);
  EXPECT_EQ(g.input.Throttle(), 0) << "no mode chosen";

  SetMobileControlMode(MobileControlMode::ArrowButtons);
  g.input.SetDrive(0, 0.7f, false);  // a keyboard steering while the finger drives
  g.Steps(1);
  EXPECT_EQ(g.input.Throttle(), 1);
  EXPECT_FLOAT_EQ(g.input.Steer(), 0.7f);

  // A wheel press that drags off the wheel keeps steering, at full lock.
  SetMobileControlMode(MobileControlMode::SteeringWheel);
  g.input.SetPointer(kLayout.wheel.center, false);
  g.Steps(1);
  g.input.SetPointer(kLayout.wheel.center, true);
  g.Steps(1);
  g.input.SetPointer(kLayout.wheel.center + Vec2{400, 0}, true);
  g.Steps(1);
  EXPECT_EQ(g.input.Steer(), 1);
  buttons->SetEnabled(false);
  EXPECT_EQ(g.input.Steer(), 0) << "switching off lets go of what it held";
}

TEST(DrivingButtonsTest, TheBoatSeesAPressInTheStepItHappensWhateverTheOrderOfObjects) {
  Game g;
  VehicleController* boat = nullptr;
  DrivingButtons* buttons = nullptr;
  g.Load([&](Scene& s) {
    boat = &MakeBoat(s, 0, {});  // made first, so its step runs before the buttons'
    buttons = &s.CreateObject("Canvas").AddComponent<DrivingButtons>();
  });
  SetMobileControlMode(MobileControlMode::ArrowButtons);
  buttons->SetEnabled(true);
  g.input.SetPointer(kLayout.ahead.center, true);
  g.Steps(1);
  EXPECT_EQ(boat->CurrentInput().throttle, 1);
}

}  // namespace
}  // namespace engine
