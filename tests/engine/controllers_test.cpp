// links: rb_engine_controllers rb_engine_input rb_engine_ui rb_game_scenes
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
#include "engine/controllers/vehicle_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/hold_button.h"
#include "engine/input/input.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/tilt_gauge.h"
#include "engine/input/touch_joystick.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/play_actors.h"
#include "support/frame_stepper.h"
#include "game/core/body_categories.h"
#include "game/core/tunings.h"

namespace engine {
namespace {

// Runs the vehicle and character controllers and the on-screen driving controls in small scenes
// that are stepped by hand. Drive values, walking or pointer positions go into the Input service,
// the steps carry them through the components, and the tests read back poses, speeds, sounds or
// the drive values the controls produced. Load has to come before Steps, because the builder
// creates the objects and fills the pointers the tests use. Positions are three-dimensional: a
// boat drives along +z from its starting pose, and y is height.
struct Game {
  Runtime rt;
  // This reference and the next point to services held by rt, so rt has to be declared before
  // them.
  Input& input = rt.AddService(std::make_unique<Input>());
  PhysicsSystem& physics = PhysicsSystem::Require(rt);

  Game() { physics.SetCollisionTable(game::kCollisionTable); }

  void Load(std::function<void(Scene&)> build) {
    rt.GetScenes().SetBuildList({{"Test", std::move(build)}});
    rt.GetScenes().LoadImmediate("Test");
    rt.Frame(0);
  }
  void Steps(int n) { testing_support::RunSteps(rt, n); }
};

AudioClipPtr Tone() { return std::make_shared<AudioClip>("tone", 1, std::vector<float>(441, 0.1f)); }

// preset counts from zero while the object's name counts from one: preset 0 becomes Boat1.
VehicleController& MakeBoat(Scene& s, int preset, Vec3 at) {
  GameObject& boat = s.CreateObject("Boat" + std::to_string(preset + 1));
  boat.GetTransform().SetPosition(at);
  boat.AddComponent<RigidBody>(game::Category::Boat);
  boat.AddComponent<BoxCollider>(Vec2{1.2f, 3.0f});
  BoatAudio::Create(boat, Tone(), Tone());
  return boat.AddComponent<VehicleController>(game::BoatTuningOf(preset), game::BoatSoundCurve());
}

struct BoatRun {
  float topSpeed = 0;
  // -1 means the speed was never reached, which the test rules out before it compares times.
  float secondsTo6 = -1;  // time to reach 6 units/s from rest
};

// Three boats far apart on open water, all driven by the one input.
std::vector<BoatRun> DriveThreeBoatsStraight() {
  Game g;
  std::vector<VehicleController*> boats;
  g.Load([&](Scene& s) {
    // They start 200 units apart across their course, so none can hinder another.
    for (int i = 0; i < 3; ++i) boats.push_back(&MakeBoat(s, i, {i * 200.0f, 0, 0}));
  });
  g.input.SetDrive(1, 0, false);
  std::vector<BoatRun> runs(3);
  for (int step = 1; step <= 500; ++step) {
    g.Steps(1);
    for (int i = 0; i < 3; ++i) {
      float v = boats[i]->ForwardSpeed();
      runs[i].topSpeed = std::max(runs[i].topSpeed, v);
      // Taken at the first step that reaches 6, since the negative marker is gone afterwards.
      // Steps count from 1, so the time includes the step just run.
      if (runs[i].secondsTo6 < 0 && v >= 6) runs[i].secondsTo6 = step * float(Clock::kFixedStep);
    }
  }
  return runs;
}

TEST(VehicleControllerTest, TheThreeBoatsAreEachFasterQuickerAndTighterThanTheOneBefore) {
  std::vector<BoatRun> straight = DriveThreeBoatsStraight();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(straight[i].topSpeed, game::BoatTuningOf(i).maxSpeed, 0.3f) << "boat " << i + 1;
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
    // A new game per boat, so each one starts from rest at the origin.
    Game g;
    VehicleController* boat = nullptr;
    g.Load([&](Scene& s) { boat = &MakeBoat(s, i, {}); });
    g.input.SetDrive(1, 1, false);
    // The first steps are for settling; measuring during them would mix the run-up into the
    // radius.
    g.Steps(400);
    float yaw0 = boat->GetTransform().Rotation().YawDegrees();
    g.Steps(10);
    // remainder brings the difference into -180 to 180 degrees, so a turn past the wrap counts
    // correctly: from 350 to 5 gives 15, not -345.
    float dYaw = std::remainder(boat->GetTransform().Rotation().YawDegrees() - yaw0, 360.0f) * kDegToRad;
    ASSERT_GT(dYaw, 0) << "positive steer turns to starboard, clockwise from above";
    // Distance covered in the ten steps divided by the angle turned in radians.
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
  // The boat has not been given any throttle yet, so its engine must sit at the curve's idle
  // pitch.
  EXPECT_FLOAT_EQ(idlePitch, boat->SoundCurve().idlePitch);
  boat->Owner().SetActive(false);
  // The throttle is set while the boat is inactive and stays set. It must have no effect for 50
  // steps, then move the boat once it is active again, without being set anew.
  g.input.SetDrive(1, 0, false);
  g.Steps(50);
  boat->Owner().SetActive(true);
  EXPECT_EQ(boat->GetTransform().Position(), Vec3{});
  g.Steps(100);
  EXPECT_GT(boat->GetTransform().Position().z, 5.0f) << "the bow is +z";
  EXPECT_GT(audio.engine->Pitch(), idlePitch + 0.3f);
  EXPECT_GT(audio.water->Volume(), boat->SoundCurve().idleWaterVolume);
}

// Plain pointers to things the scene owns, so they are of use only while that scene is loaded.
struct Rescuer {
  CharacterController* controller = nullptr;
  GameObject* effects = nullptr;
};

Rescuer MakeRescuer(Scene& s, Vec3 at) {
  GameObject& player = s.CreateObject("Player");
  player.GetTransform().SetPosition(at);
  player.AddComponent<RigidBody>(game::Category::Walker);
  player.AddComponent<CircleCollider>(0.3f);
  Rescuer r;
  r.effects = &SwimmingEffects::Create(player, "Swimming_ Particles & Sounds",
                                       {{"SwimmingSound1", Tone()}, {"SwimmingSound2", Tone()}});
  r.controller = &player.AddComponent<CharacterController>(game::RescuerTuning());
  return r;
}

// The LandArea next to the collider marks the box as ground to walk on; outside it the rescuer
// swims.
void MakeLand(Scene& s, Vec3 at, Vec2 size) {
  GameObject& land = s.CreateObject("Land");
  land.GetTransform().SetPosition(at);
  land.AddComponent<BoxCollider>(size);
  land.AddComponent<LandArea>();
}

TEST(CharacterControllerTest, WalksOnLandSwimsSlowerInWaterAndPlaysTheSwimmingSoundsOnlyThere) {
  // Land and water speeds are compared within the same sprint setting, so sprinting cannot hide a
  // missing slowdown in the water.
  for (bool sprint : {false, true}) {
    Game g;
    // Without a mixer service the sources would never report that they are playing.
    g.rt.AddService(std::make_unique<AudioMixer>());
    Rescuer r;
    g.Load([&](Scene& s) {
      // The land is 20 wide and centred on the origin, so it ends at x = 10. Starting at -9, the
      // rescuer is still ashore after 50 steps and must be beyond 12 after 300 more.
      MakeLand(s, {0, 0, 0}, {20, 10});
      r = MakeRescuer(s, {-9, 0, 0});
    });
    ASSERT_EQ(r.effects->Name(), "Swimming_ Particles & Sounds");
    auto sounds = [&] {
      int playing = 0;
      // Adds one for each child whose source is playing. All children must carry an AudioSource,
      // because the pointer is used unchecked.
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
    // Switching the rescuer off in the water must silence the effects as well.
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
  // The jump is let go in mid-air, so the remaining steps show a single hop coming down.
  g.input.SetWalk({}, false, false);
  EXPECT_GT(r.controller->GetTransform().Position().y, 0.5f + 0.3f);
  g.Steps(30);
  // The rescuer started at 0.5, so landing at zero or at some other fixed height would fail.
  EXPECT_NEAR(r.controller->GetTransform().Position().y, 0.5f, 1e-5f);
}

TEST(MobileControlModeTest, IsUnsetUntilChosenAndReportsEachChoice) {
  Runtime rt;
  std::vector<std::string> reported;
  rt.GetEvents().Subscribe([&](const Json& e) {
    // Filters on the type, so other events on the same stream do not end up in the list.
    if (e["type"] == "control_mode") reported.push_back(e["mode"]);
  });
  EXPECT_EQ(GetMobileControlMode(), std::nullopt);
  SetMobileControlMode(MobileControlMode::Joystick);
  SetMobileControlMode(MobileControlMode::Tilt);
  EXPECT_EQ(GetMobileControlMode(), MobileControlMode::Tilt);
  EXPECT_EQ(reported, (std::vector<std::string>{"Joystick", "Tilt"}));
  EXPECT_EQ(MobileControlModeFromIndex(1), MobileControlMode::SteeringWheel);
  // Valid indexes run from 0 to 3. Anything past them gives no mode instead of an invalid one.
  EXPECT_EQ(MobileControlModeFromIndex(4), std::nullopt);
}

// The boat's on-screen controls as a scene lays them out: one group per mode
// under a canvas that carries the driving buttons.
struct Controls {
  DrivingButtons* buttons = nullptr;
  // Offsets from the centre of a 1280 by 720 canvas, with y pointing up. The tests use the same
  // values as pointer positions, so each one hits the middle of its control.
  static constexpr Vec2 kAhead{500, -150}, kAstern{500, -290}, kBrake{360, -290};
  static constexpr Vec2 kLeft{-540, -260}, kRight{-390, -260}, kPad{-450, -190};
  // Half the 240 side of the pad, which is how far the stick can be pushed.
  static constexpr float kRadius = 120;

  // The Image does more than draw: by default it also catches presses, which matters for the
  // canvas, the knob and the cover.
  static GameObject& Element(Scene& s, const char* name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject& o = s.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition({at.x, at.y, 0});
    o.AddComponent<UiRect>(size.x, size.y);
    o.AddComponent<Image>(Color{1, 1, 1, 0.25f});
    return o;
  }
  static void Hold(Scene& s, GameObject& g, const char* name, Vec2 at, HoldAction a) {
    Element(s, name, &g, at, {120, 100}).AddComponent<HoldButton>(a, Color{1, 1, 1, 0.25f}, Color{1, 1, 1, 0.6f});
  }

  void Build(Scene& s) {
    GameObject& canvas = Element(s, "Canvas", nullptr, {0, 0}, {1280, 720});
    // The canvas fills the whole screen, so it must not take the presses meant for the controls.
    canvas.GetComponent<Image>()->SetRaycastTarget(false);
    buttons = &canvas.AddComponent<DrivingButtons>();
    // The bound has to match the number of modes, since the result of MobileControlModeFromIndex
    // is dereferenced without a check.
    for (int m = 0; m < 4; ++m) {
      const auto mode = *MobileControlModeFromIndex(m);
      // Groups start inactive; DrivingButtons switches on the one that belongs to the current
      // mode.
      GameObject& g = s.CreateObject(std::string(ToString(mode)), &canvas, false);
      buttons->SetGroup(mode, &g);
      // The stick supplies the throttle itself, so Joystick mode gets a brake but no pedals.
      if (mode != MobileControlMode::Joystick) {
        Hold(s, g, "Ahead", kAhead, HoldAction::Ahead);
        Hold(s, g, "Astern", kAstern, HoldAction::Astern);
      }
      Hold(s, g, "Brake", kBrake, HoldAction::Brake);
      if (mode == MobileControlMode::ArrowButtons) {
        Hold(s, g, "Left", kLeft, HoldAction::Left);
        Hold(s, g, "Right", kRight, HoldAction::Right);
      }
      if (mode == MobileControlMode::SteeringWheel) Element(s, "Wheel", &g, kPad, {240, 240}).AddComponent<SteeringWheel>();
      if (mode == MobileControlMode::Tilt) Element(s, "Gauge", &g, {-450, -300}, {360, 24}).AddComponent<TiltGauge>();
      if (mode == MobileControlMode::Joystick) {
        GameObject& pad = Element(s, "Stick", &g, kPad, {240, 240});
        pad.AddComponent<TouchJoystick>(JoystickAxes::Drive);
        // The knob is created under the name the joystick defines for it. It ignores presses, so a
        // finger put down on it reaches the pad underneath.
        Element(s, TouchJoystick::kKnob, &pad, {0, 0}, {80, 80}).GetComponent<Image>()->SetRaycastTarget(false);
      }
    }
  }
};

struct PressCase {
  // Becomes part of the test's name, so it has to be unique and consist of letters, digits or
  // underscores.
  const char* name;
  MobileControlMode mode;
  std::vector<Vec2> path;  // where the pointer goes down, then drags to
  float tilt;
  float throttle, steer;
  bool brake;
};

class DrivingButtonsTest : public testing::TestWithParam<PressCase> {};

TEST_P(DrivingButtonsTest, TurnsAPressIntoDriveValuesAndLetsGoOnRelease) {
  const PressCase& c = GetParam();
  Game g;
  Controls controls;
  g.Load([&](Scene& s) { controls.Build(s); });
  SetMobileControlMode(c.mode);
  g.input.SetTilt(c.tilt);
  g.input.SetPointer(c.path[0], true);
  g.Steps(2);
  EXPECT_EQ(g.input.Throttle(), 0) << "the component starts disabled";
  EXPECT_EQ(g.input.Steer(), 0) << "the component starts disabled";

  // Lets go before enabling, so that what follows is a fresh press and not one held since before.
  g.input.SetPointer(c.path[0], false);
  g.Steps(1);
  controls.buttons->SetEnabled(true);
  // One step per point, so that each stage of the drag is seen. The wheel needs this, as its angle
  // adds up along the path.
  for (Vec2 p : c.path) {
    g.input.SetPointer(p, true);
    g.Steps(1);
  }
  EXPECT_NEAR(g.input.Throttle(), c.throttle, 1e-4f);
  EXPECT_NEAR(g.input.Steer(), c.steer, 1e-4f);
  EXPECT_EQ(g.input.Brake(), c.brake);

  g.input.SetPointer(c.path.back(), false);
  g.Steps(1);
  EXPECT_EQ(g.input.Throttle(), 0);
  // Tilt comes from the device and not from a press, so it keeps steering after the finger is
  // lifted.
  EXPECT_NEAR(g.input.Steer(), c.mode == MobileControlMode::Tilt ? c.tilt : 0.0f, 1e-5f);
  EXPECT_FALSE(g.input.Brake());
}

using C = Controls;
const float kR = C::kRadius;
// Expected values follow from the geometry. The stick gives offset over radius, 60 / 120 = 0.5,
// and stops at 1 when dragged 240. The wheel reaches full lock at 180 degrees, so 90 to the right
// gives 0.5, and three quarters of a turn to the left stays at -1.
INSTANTIATE_TEST_SUITE_P(
    Modes, DrivingButtonsTest,
    testing::Values(
        PressCase{"ArrowAhead", MobileControlMode::ArrowButtons, {C::kAhead}, 0, 1, 0, false},
        PressCase{"ArrowAstern", MobileControlMode::ArrowButtons, {C::kAstern}, 0, -1, 0, false},
        PressCase{"ArrowLeft", MobileControlMode::ArrowButtons, {C::kLeft}, 0, 0, -1, false},
        PressCase{"ArrowBrake", MobileControlMode::ArrowButtons, {C::kBrake}, 0, 0, 0, true},
        PressCase{"ArrowNowhere", MobileControlMode::ArrowButtons, {{0, 0}}, 0, 0, 0, false},
        // From twelve o'clock round to three: a quarter turn of a half-turn lock.
        PressCase{"WheelQuarterTurnRight", MobileControlMode::SteeringWheel,
                  {C::kPad + Vec2{0, 100}, C::kPad + Vec2{70, 70}, C::kPad + Vec2{100, 0}}, 0, 0, 0.5f, false},
        PressCase{"WheelHalfTurnLeftAndOn", MobileControlMode::SteeringWheel,
                  {C::kPad + Vec2{0, 100}, C::kPad + Vec2{-100, 0}, C::kPad + Vec2{0, -100}, C::kPad + Vec2{100, 0}},
                  0, 0, -1, false},
        PressCase{"WheelPedal", MobileControlMode::SteeringWheel, {C::kAhead}, 0, 1, 0, false},
        PressCase{"TiltAndPedal", MobileControlMode::Tilt, {C::kAhead}, -0.4f, 1, -0.4f, false},
        PressCase{"JoystickUpRight", MobileControlMode::Joystick, {C::kPad + Vec2{60, 60}}, 0, 0.5f, 0.5f, false},
        PressCase{"JoystickDraggedPastTheRim", MobileControlMode::Joystick,
                  {C::kPad, C::kPad + Vec2{0, 2 * kR}}, 0, 1, 0, false},
        PressCase{"JoystickModeHasNoPedals", MobileControlMode::Joystick, {C::kAhead}, 0, 0, 0, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(DrivingButtonsTest, ShowsTheGroupOfTheModeInForceAndKeepsTheAxesItDoesNotGovern) {
  Game g;
  Controls controls;
  g.Load([&](Scene& s) { controls.Build(s); });
  controls.buttons->SetEnabled(true);
  g.Steps(1);
  EXPECT_TRUE(controls.buttons->Group(MobileControlMode::ArrowButtons)->ActiveSelf()) << "the default mode";
  // Index 1 is the steering wheel, so the loop below expects its group alone to be active.
  SetMobileControlMode(MobileControlMode::SteeringWheel);
  g.Steps(1);
  for (int m = 0; m < 4; ++m)
    EXPECT_EQ(controls.buttons->Group(*MobileControlModeFromIndex(m))->ActiveSelf(), m == 1) << m;

  SetMobileControlMode(MobileControlMode::ArrowButtons);
  g.Steps(1);
  // The pedal governs the throttle alone, so this steering value must come through the press
  // unchanged.
  g.input.SetDrive(0, 0.7f, false);  // a keyboard steering while the finger drives
  g.input.SetPointer(C::kAhead, true);
  g.Steps(2);
  EXPECT_EQ(g.input.Throttle(), 1);
  EXPECT_FLOAT_EQ(g.input.Steer(), 0.7f);

  // Two fingers hold two controls; a press that drags off a button keeps it.
  g.input.SetPointer(7, C::kRight, true);
  g.Steps(1);
  EXPECT_EQ(g.input.Throttle(), 1);
  // The held arrow now takes the place of the 0.7 that was set from outside.
  EXPECT_EQ(g.input.Steer(), 1);
  // Moves the second finger 300 units up, well clear of the 100-high button, without lifting it.
  g.input.SetPointer(7, C::kRight + Vec2{0, 300}, true);
  g.Steps(1);
  EXPECT_EQ(g.input.Steer(), 1);
  // Both fingers are still down at this point. Disabling must drop their values and bring back the
  // ones given to SetDrive, 0 and 0.7.
  controls.buttons->SetEnabled(false);
  g.Steps(1);
  EXPECT_EQ(g.input.Throttle(), 0) << "switching off lets go of what it held";
  EXPECT_FLOAT_EQ(g.input.Steer(), 0.7f);
}

TEST(DrivingButtonsTest, AHeldKeyLightsItsButtonAndACoverKeepsPressesFromIt) {
  Game g;
  Controls controls;
  GameObject* cover = nullptr;
  g.Load([&](Scene& s) {
    controls.Build(s);
    // Made after the controls and as large as the canvas, so it lies on top of them once it is
    // active.
    cover = &Controls::Element(s, "Cover", nullptr, {0, 0}, {1280, 720});
    cover->SetActive(false);
  });
  controls.buttons->SetEnabled(true);
  auto* ahead = controls.buttons->Group(MobileControlMode::ArrowButtons)->Find("Ahead")->GetComponent<HoldButton>();
  // Drive set from elsewhere lights the matching button although no pointer touches it.
  g.input.SetDrive(1, 0, false);
  g.Steps(1);
  EXPECT_TRUE(ahead->IsLit());
  g.input.SetDrive(0, 0, false);
  g.Steps(1);
  EXPECT_FALSE(ahead->IsLit());

  cover->SetActive(true);
  g.input.SetPointer(C::kAhead, true);
  g.Steps(1);
  // Held is about the pointer, unlike lit. The cover takes the press, so the button gets neither
  // the press nor any throttle.
  EXPECT_FALSE(ahead->IsHeld());
  EXPECT_EQ(g.input.Throttle(), 0);
}

TEST(DrivingButtonsTest, TheJoysticksKnobFollowsTheDragAndSpringsBack) {
  Game g;
  Controls controls;
  g.Load([&](Scene& s) { controls.Build(s); });
  SetMobileControlMode(MobileControlMode::Joystick);
  controls.buttons->SetEnabled(true);
  GameObject* knob = controls.buttons->Group(MobileControlMode::Joystick)->Find("Stick/Knob");
  ASSERT_NE(knob, nullptr);
  g.input.SetPointer(C::kPad + Vec2{-60, 0}, true);
  g.Steps(1);
  // The knob's position is relative to the pad's centre, so within the rim it equals the drag.
  EXPECT_NEAR(knob->GetTransform().LocalPosition().x, -60, 1e-3f);
  g.input.SetPointer(C::kPad + Vec2{0, 400}, true);
  g.Steps(1);
  EXPECT_NEAR(knob->GetTransform().LocalPosition().y, kR, 1e-3f) << "held at the rim";
  g.input.SetPointer(C::kPad + Vec2{0, 400}, false);
  g.Steps(1);
  EXPECT_GT(knob->GetTransform().LocalPosition().y, 0) << "on its way back, not there at once";
  g.Steps(30);
  // Compared exactly: the knob has to arrive at the centre within these steps, not just creep
  // towards it.
  EXPECT_EQ(knob->GetTransform().LocalPosition().y, 0);
}

TEST(DrivingButtonsTest, TheBoatSeesAPressInTheStepItHappensWhateverTheOrderOfObjects) {
  Game g;
  VehicleController* boat = nullptr;
  Controls controls;
  g.Load([&](Scene& s) {
    boat = &MakeBoat(s, 0, {});  // made first, so its step runs before the buttons'
    controls.Build(s);
  });
  SetMobileControlMode(MobileControlMode::ArrowButtons);
  controls.buttons->SetEnabled(true);
  g.input.SetPointer(C::kAhead, true);
  // A single step: if the press were turned into throttle during the buttons' own turn, the boat
  // would not see it until the next one.
  g.Steps(1);
  EXPECT_EQ(boat->CurrentInput().throttle, 1);
}

}  // namespace
}  // namespace engine
