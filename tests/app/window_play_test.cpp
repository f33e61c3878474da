// links: rb_game rb_front_sdl
// The game in a real window on an X display (an Xvfb of the test's own), played
// through pushed SDL events the way a player's mouse, fingers and keys come in.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/input/hold_button.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/touch_joystick.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/level/level_manager.h"
#include "support/game_harness.h"
#include "support/window_driver_leaks.h"
#include "support/xvfb_display.h"


namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// One Xvfb for the whole program.
testing_support::XvfbDisplay& Display() {
  // A function's static is built on the first call, here from SetUp, and lives until the program
  // ends.
  static testing_support::XvfbDisplay display;
  return display;
}

game::RunSetup WindowSetup() {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  setup.game.bannerAdId = "sim-banner";
  setup.game.interstitialAdId = "sim-interstitial";
  setup.game.rewardAdId = "sim-rewarded";
  // An interstitial then stays up until its close control is pressed, which the ad test below
  // depends on.
  setup.game.adsWaitForViewer = true;
  return setup;
}

// A level in the window, driven a tenth of a second at a time.
class WindowPlay : public testing::Test {
 protected:
  static constexpr double kStep = 0.1;

  void SetUp() override {
    if (!Display().Available()) GTEST_SKIP() << "no Xvfb to open a window on";
    engine::WindowSettings s;
    s.audio = false;
    s.vsync = false;
    ASSERT_TRUE(window_.Open(s)) << window_.Error();
    window_.Step(0);
  }

  void StartLevel(int level) {
    // StartLevel returns an error text, and an empty one means success.
    ASSERT_EQ(game::StartLevel(game_.Rt(), level, 1), "");
    // The opening flight and the fade, until the rescuer and its controls are on.
    Seconds(8.5);
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest whole step. In doubles 0.3 / 0.1 comes out just under 3,
    // and plain truncation would lose a step; 8.5 seconds gives 85 steps.
    for (int i = 0; i < int(s / kStep + 0.5); ++i) window_.Step(kStep);
  }
  engine::GameObject& Find(const char* path) {
    engine::GameObject* o = game_.Rt().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Drops the height: the result's y holds the world's z, so tests read forward movement from y.
  static Vec2 Plane(engine::GameObject& o) {
    const engine::Vec3 p = o.GetTransform().Position();
    return {p.x, p.z};
  }
  // Clockwise from the world's +z, seen from above.
  static float HeadingDegrees(engine::GameObject& o) {
    // With x first, +z gives 0 and +x gives 90. The result jumps from 180 to -180, so callers must
    // unwrap differences.
    const engine::Vec3 f = o.GetTransform().Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }

  // Pushed into SDL's queue; the window's next step reads them.
  void Mouse(Uint32 type, Vec2 canvas) {
    // Tests speak in canvas units from the centre with y upwards, while SDL wants window pixels.
    // The pixels are cut to whole numbers, so positions can be slightly off.
    const Vec2 w = window_.Mapping().CanvasToWindow(canvas);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = int(w.x);
      e.motion.y = int(w.y);
      // Marks the left button as held during the move, as in a real drag.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(w.x);
      e.button.y = int(w.y);
    }
    SDL_PushEvent(&e);
  }
  void Finger(Uint32 type, SDL_FingerID id, Vec2 canvas) {
    const engine::CanvasMapping& m = window_.Mapping();
    const Vec2 w = m.CanvasToWindow(canvas);
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels.
    e.tfinger.x = w.x / float(m.WindowWidth());
    e.tfinger.y = w.y / float(m.WindowHeight());
    SDL_PushEvent(&e);
  }
  void Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }
  void Click(Vec2 canvas) {
    Mouse(SDL_MOUSEBUTTONDOWN, canvas);
    Mouse(SDL_MOUSEBUTTONUP, canvas);
    // Press and release are both queued before any step runs; the two steps then give the game
    // time to react.
    Seconds(2 * kStep);
  }
  void ToTheBoat(engine::MobileControlMode mode) {
    // The mode goes in before the boat's controls are set up, as each test then uses the pads of
    // the mode it asked for.
    engine::SetMobileControlMode(mode);
    game::LevelManager::Instance->SetBoatControls();
    Seconds(3.5);
  }

  // Must stay declared before the window, which is built on this harness's runtime. Members are
  // destroyed in reverse, so the window also goes first.
  testing_support::GameHarness game_{WindowSetup()};
  engine::SdlWindow window_{game_.Rt()};
};

// The centre, in canvas units, of the joystick and of the steering wheel, which take the same
// place in their own modes.
constexpr Vec2 kLeftPad{-450, -190};

TEST_F(WindowPlay, DraggingTheJoystickWalksTheRescuerTheWayItPointsAndTheKnobSpringsBack) {
  StartLevel(2);
  engine::GameObject& rescuer = Find("World/ThirdPerson/Player");
  engine::GameObject& knob = Find("Canvas/ThirdPersonControls/Joystick/Knob");
  const Vec2 from = Plane(rescuer);
  Mouse(SDL_MOUSEBUTTONDOWN, kLeftPad);
  Mouse(SDL_MOUSEMOTION, kLeftPad + Vec2{100, 0});
  Seconds(1.0);
  EXPECT_NEAR(knob.GetTransform().LocalPosition().x, 100, 2) << "the knob follows the drag";
  const Vec2 walked = Plane(rescuer) - from;
  EXPECT_GT(walked.x, 1.0f) << "right on the screen is +x";
  // Allows a sideways drift of up to 30% of the distance walked to the right.
  EXPECT_LT(std::abs(walked.y), walked.x * 0.3f);

  Mouse(SDL_MOUSEMOTION, kLeftPad + Vec2{0, 100});
  // Taken after the drag changes direction but before any step, so only movement made with the
  // stick pointing up is counted.
  const Vec2 turn = Plane(rescuer);
  Seconds(1.0);
  EXPECT_GT(Plane(rescuer).y - turn.y, 1.0f) << "up on the screen is +z";

  Mouse(SDL_MOUSEBUTTONUP, kLeftPad + Vec2{0, 100});
  Seconds(0.5);
  EXPECT_EQ(knob.GetTransform().LocalPosition().y, 0) << "let go, it springs back";
  // Taken half a second after release, so slowing down does not count as walking on.
  const Vec2 rest = Plane(rescuer);
  Seconds(0.5);
  EXPECT_LT((Plane(rescuer) - rest).Length(), 0.3f) << "and the rescuer stops";
}

TEST_F(WindowPlay, TheWheelDraggedRoundItsCentreTurnsTheBoatWhileAKeyDrivesIt) {
  StartLevel(2);
  ToTheBoat(engine::MobileControlMode::SteeringWheel);
  engine::GameObject& boat = Find("World/Boats/Boat1");
  ASSERT_TRUE(boat.ActiveInHierarchy());
  const float heading = HeadingDegrees(boat);
  Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  // From twelve o'clock round to three: a quarter turn to the right.
  for (Vec2 at : {Vec2{0, 110}, Vec2{78, 78}, Vec2{110, 0}}) {
    // Only the first point has y equal to 110, so it presses and the others drag. The points lie
    // at 0, 45 and 90 degrees on a circle of about 110 units.
    Mouse(at.y == 110 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEMOTION, kLeftPad + at);
    Seconds(kStep);
  }
  // The wheel and the key both stay held, as nothing has released them yet.
  Seconds(2.0);
  auto* wheel = Find("Canvas/BoatControls/SteeringWheel/SteeringWheel").GetComponent<engine::SteeringWheel>();
  EXPECT_NEAR(wheel->Degrees(), 90, 3);
  float turned = HeadingDegrees(boat) - heading;
  // A right turn can cross the jump at 180: from 170 to -170 the difference is -340, and adding
  // 360 gives the true 20 degrees.
  if (turned < -180) turned += 360;
  EXPECT_GT(turned, 15.0f) << "the boat turned right";
  EXPECT_TRUE(Find("Canvas/BoatControls/SteeringWheel/Ahead").GetComponent<engine::HoldButton>()->IsLit())
      << "W lights the pedal";
  Mouse(SDL_MOUSEBUTTONUP, kLeftPad + Vec2{110, 0});
  Key(SDL_KEYUP, SDL_SCANCODE_W);
  Seconds(0.5);
  EXPECT_EQ(wheel->Degrees(), 0) << "let go, it turns back";
}

TEST_F(WindowPlay, TwoFingersHoldTwoControlsAndBothAct) {
  StartLevel(2);
  ToTheBoat(engine::MobileControlMode::ArrowButtons);
  engine::GameObject& boat = Find("World/Boats/Boat1");
  const Vec2 from = Plane(boat);
  const float heading = HeadingDegrees(boat);
  // Different ids make these two separate touches, and neither is lifted until both controls have
  // acted for two seconds.
  Finger(SDL_FINGERDOWN, 11, {520, -150});   // ahead
  Finger(SDL_FINGERDOWN, 12, {-390, -260});  // right
  Seconds(2.0);
  float turned = HeadingDegrees(boat) - heading;
  if (turned < -180) turned += 360;
  EXPECT_GT((Plane(boat) - from).Length(), 3.0f) << "ahead drove it";
  EXPECT_GT(turned, 15.0f) << "right turned it";
  Finger(SDL_FINGERUP, 11, {520, -150});
  Finger(SDL_FINGERUP, 12, {-390, -260});
  Seconds(0.2);
  // With both fingers up, no throttle may be left behind by the released pedal.
  EXPECT_EQ(game_.Rt().FindService<engine::Input>()->Throttle(), 0);
}

TEST_F(WindowPlay, AnInterstitialKeepsPausePressesFromTheLevelUntilItIsClosed) {
  StartLevel(2);
  engine::GameObject& pausePanel = Find("Canvas/MissionPausePanel");
  ASSERT_TRUE(Find("Canvas/MainPanel/PauseButton").ActiveInHierarchy());
  game::HuaweiAdsManager::Instance->ShowInterstitialAd();
  Seconds(kStep);
  engine::GameObject& ad = Find("AdsManager/InterstitialAd");
  // The place of the pause button. The same click is repeated after the ad closes, so the ad alone
  // explains the different result.
  Click({580, 300});
  EXPECT_FALSE(pausePanel.ActiveSelf()) << "the ad covers the pause button";
  EXPECT_FALSE(ad.Find("CloseButton")->ActiveSelf()) << "no close control while it runs";

  Seconds(3.0);
  engine::GameObject* close = ad.Find("CloseButton");
  ASSERT_TRUE(close->ActiveSelf()) << "it has run: the close control shows";
  EXPECT_NE(game_.Rt().Find("AdsManager/InterstitialAd"), nullptr) << "and it waits for the player";
  // The press goes to the control's own centre, wherever the ad's layout puts it.
  Click(engine::CanvasCenter(*close));
  // Looked up again by path, since the references taken earlier belong to the ad that has just
  // gone.
  EXPECT_EQ(game_.Rt().Find("AdsManager/InterstitialAd"), nullptr) << "closed";
  Click({580, 300});
  EXPECT_TRUE(pausePanel.ActiveSelf()) << "now the pause button works";
}

TEST_F(WindowPlay, EscapeIsTheMenusBackKeyAndMeansNothingInALevel) {
  // Counts the sound events so far; a difference between two counts shows whether a key press made
  // the game play anything.
  auto clicks = [&] { return game_.EventsOf("sound").size(); };
  Seconds(4);  // the start-up, then the menu
  ASSERT_EQ(game_.Rt().GetScenes().Active()->Name(), "MainMenu");
  const std::size_t before = clicks();
  Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  Seconds(kStep);
  EXPECT_EQ(clicks(), before + 1) << "the menu took the back key (its handler clicks first)";

  StartLevel(2);
  const std::size_t inLevel = clicks();
  Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  Seconds(3 * kStep);
  EXPECT_EQ(clicks(), inLevel);
  EXPECT_FALSE(Find("Canvas/MissionPausePanel").ActiveSelf());
  // An unchanged time scale, with the panel still hidden, shows that the key did not pause the
  // level.
  EXPECT_EQ(game_.Rt().GetClock().TimeScale(), 1.0f);
}

}  // namespace
