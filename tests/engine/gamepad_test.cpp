// links: rb_engine_input rb_engine_ui rb_engine_core
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/bindings.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/core/actions.h"

namespace engine {
namespace {

using M = MobileControlMode;

// The game's buttons for jump, sprint and brake, as its bindings put them.
PadActionButtons ButtonsOf(const PadBindings& b) {
  return {b.Of(game::Action::Jump), b.Of(game::Action::Sprint), b.Of(game::Action::Brake)};
}
constexpr M kAllModes[] = {M::ArrowButtons, M::SteeringWheel, M::Tilt, M::Joystick};

// Inputs not listed here keep the default of a fresh PadState.
struct Held {
  std::vector<PadButton> buttons;
  std::vector<std::pair<PadAxis, float>> axes;
};

PadState Pad(const Held& held) {
  PadState p;
  for (PadButton b : held.buttons) p.Set(b, true);
  for (auto [a, v] : held.axes) p.Set(a, v);
  return p;
}

TEST(Gamepad, ButtonsAndAxesMapToActionsInEveryControlMode) {
  struct Case {
    const char* what;
    Held held;
    std::vector<M> modes;  // empty: every mode
    PadDrive expected;
  };
  // The stick's travel beyond the dead zone is stretched over the whole range: a push at the
  // zone's edge gives 0 and a full push gives 1, so the output does not jump as the stick leaves
  // the zone.
  const float half = (0.6f - kStickDeadZone) / (1 - kStickDeadZone);
  // On the pad a negative LeftY is up, while in the resulting move a positive y is up. Fields a
  // case does not name stay at their defaults, so each case also checks that its input sets off
  // nothing else.
  const Case cases[] = {
      {"at rest", {}, {}, {}},
      {"a stick inside the dead zone", {{}, {{PadAxis::LeftX, 0.15f}, {PadAxis::LeftY, -0.1f}}}, {}, {}},
      {"stick right walks right and steers right",
       {{}, {{PadAxis::LeftX, 1}}}, {}, {.steer = 1, .move = {1, 0}}},
      {"stick part way, spread beyond the dead zone",
       {{}, {{PadAxis::LeftX, -0.6f}}}, {}, {.steer = -half, .move = {-half, 0}}},
      {"stick up walks up the screen; it drives only in the joystick mode",
       {{}, {{PadAxis::LeftY, -1}}}, {M::ArrowButtons, M::SteeringWheel, M::Tilt}, {.move = {0, 1}}},
      {"stick up drives ahead in the joystick mode",
       {{}, {{PadAxis::LeftY, -1}}}, {M::Joystick}, {.throttle = 1, .move = {0, 1}}},
      {"d-pad left steers and walks", {{PadButton::DpadLeft}, {}}, {}, {.steer = -1, .move = {-1, 0}}},
      {"d-pad up drives ahead and walks up", {{PadButton::DpadUp}, {}}, {}, {.throttle = 1, .move = {0, 1}}},
      {"right trigger is throttle, as far as it is pulled",
       {{}, {{PadAxis::RightTrigger, 0.525f}}}, {}, {.throttle = 0.5f}},
      {"left trigger is reverse", {{}, {{PadAxis::LeftTrigger, 1}}}, {}, {.throttle = -1}},
      {"both triggers cancel", {{}, {{PadAxis::LeftTrigger, 1}, {PadAxis::RightTrigger, 1}}}, {}, {}},
      {"south jumps", {{PadButton::South}, {}}, {}, {.jump = true}},
      {"west sprints", {{PadButton::West}, {}}, {}, {.sprint = true}},
      {"east brakes", {{PadButton::East}, {}}, {}, {.brake = true}},
      {"north and the shoulders do nothing here",
       {{PadButton::North, PadButton::LeftShoulder, PadButton::RightShoulder}, {}}, {}, {}},
  };
  for (const Case& c : cases) {
    for (M mode : c.modes.empty() ? std::vector<M>(std::begin(kAllModes), std::end(kAllModes)) : c.modes) {
      SCOPED_TRACE(std::string(c.what) + " in " + std::string(ToString(mode)));
      const PadDrive got = MapPad(Pad(c.held), ButtonsOf(game::DefaultPad()), mode);
      EXPECT_NEAR(got.throttle, c.expected.throttle, 1e-5);
      EXPECT_NEAR(got.steer, c.expected.steer, 1e-5);
      EXPECT_NEAR(got.move.x, c.expected.move.x, 1e-5);
      EXPECT_NEAR(got.move.y, c.expected.move.y, 1e-5);
      EXPECT_EQ(got.jump, c.expected.jump);
      EXPECT_EQ(got.sprint, c.expected.sprint);
      EXPECT_EQ(got.brake, c.expected.brake);
    }
  }
}

TEST(Gamepad, ReboundButtonsTakeTheActions) {
  PadBindings b = game::DefaultPad();
  b.Set(game::Action::Jump, PadButton::North);
  b.Set(game::Action::Brake, PadButton::RightShoulder);
  // South, the default jump button, is held as well, to show that it does not turn into a sprint
  // now that jump has moved to North.
  const PadDrive got = MapPad(Pad({{PadButton::North, PadButton::RightShoulder, PadButton::South}, {}}), ButtonsOf(b),
                              M::ArrowButtons);
  EXPECT_TRUE(got.jump);
  EXPECT_TRUE(got.brake);
  EXPECT_FALSE(got.sprint);
}

TEST(Gamepad, TheKeyboardAndThePadDriveTogetherAndAPulledPadLetsGo) {
  Input input{game::kBindingTable};
  // The keys' side is set once and never again in this test, so whatever remains after the pad is
  // pulled comes from here.
  input.SetDrive(1, 0, false);
  input.SetWalk({0.8f, 0}, false, false);
  input.SetPadsConnected(1, PadLayout::Xbox);
  input.SetPad(Pad({{PadButton::East}, {{PadAxis::LeftX, -1}, {PadAxis::LeftTrigger, 1}}}));
  EXPECT_FLOAT_EQ(input.Throttle(), 0);  // full ahead on the keys, full astern on the trigger
  EXPECT_FLOAT_EQ(input.Steer(), -1);
  // The two devices add up: 0.8 from the keys and -1 from the stick leave -0.2.
  EXPECT_NEAR(input.Move().x, -0.2f, 1e-6);
  EXPECT_TRUE(input.Brake());
  EXPECT_EQ(input.LastDevice(), InputDevice::Pad);

  input.BeginFrame();
  // No new pad state is sent. Dropping the count to zero must by itself release the held brake,
  // stick and trigger, which leaves the keys' full throttle standing alone.
  input.SetPadsConnected(0, PadLayout::Xbox);
  EXPECT_TRUE(input.PadRemoved());
  EXPECT_FALSE(input.Brake());
  EXPECT_FLOAT_EQ(input.Steer(), 0);
  EXPECT_FLOAT_EQ(input.Throttle(), 1);
  // The removal is reported for a single frame, so whoever acts on it has to ask before the next
  // BeginFrame.
  input.BeginFrame();
  EXPECT_FALSE(input.PadRemoved());
}

// The engine binds only what a game's table names: here a game of two modes
// whose Fire and Horn share F, being never wanted at once, and whose Look is
// wanted in both.
TEST(Bindings, AnInputDrivesWhatItsTableNamesAndTheTableSaysWhatClashes) {
  // The ids are also the indices into the table's rules.
  constexpr ActionId kFire = 0, kHorn = 1, kLook = 2;
  constexpr int kF = 9, kG = 10;
  BindingTable table;
  // A rule holds the control, the key, the pad button and a bit mask of the modes that want the
  // action. Fire has mask 1 and Horn mask 2, so they have no mode in common.
  table.rules[kFire] = {Control::Jump, kF, PadButton::North, 1};
  table.rules[kHorn] = {Control::Brake, kF, PadButton::North, 2};
  // Look has no pad button to bind, and its mask covers both modes.
  table.rules[kLook] = {Control::Left, kG, std::nullopt, 1 | 2};
  table.count = 3;

  const Input none;
  EXPECT_EQ(none.KeyFor(Control::Jump), 0) << "no table, no keys";
  EXPECT_EQ(none.PadButtonFor(Control::Pause), std::nullopt);

  Input input{table};
  EXPECT_EQ(input.KeyFor(Control::Jump), kF);
  EXPECT_EQ(input.KeyFor(Control::Sprint), 0) << "nothing in the table sprints";
  input.SetPadsConnected(1, PadLayout::Xbox);
  // One button drives both controls bound to it. The input knows nothing of which mode is on, so
  // telling Fire from Horn is left to the game.
  input.SetPad(Pad({{PadButton::North}, {}}));
  EXPECT_TRUE(input.Jump());
  EXPECT_TRUE(input.Brake());
  input.SetPad(Pad({{PadButton::South}, {}}));
  EXPECT_FALSE(input.Jump()) << "South is no button of this game";

  const KeyBindings keys = DefaultKeys(table);
  // Fire already holds F, but masks 1 and 2 share no bit, so Horn may have it too.
  EXPECT_EQ(KeyClash(table, keys, kHorn, kF), std::nullopt);
  // Look's mask 3 meets both Fire and Horn on F; the answer names Fire, the lower id.
  EXPECT_EQ(KeyClash(table, keys, kLook, kF), kFire);
  // Look holds G, and its mask 3 overlaps Fire's 1.
  EXPECT_EQ(KeyClash(table, keys, kFire, kG), kLook);
  PadBindings pad = DefaultPad(table);
  // Set answers false for an action whose rule names no pad button.
  EXPECT_FALSE(pad.Set(kLook, PadButton::West)) << "Look rides the stick";
  EXPECT_TRUE(pad.Set(kHorn, PadButton::West));
  // Horn has just taken West, yet Fire may share it for the same reason they share F.
  EXPECT_EQ(PadClash(table, pad, kFire, PadButton::West), std::nullopt);
}

TEST(Gamepad, ConfirmAndBackFollowTheLayoutAndFireOncePerPress) {
  struct Case {
    PadLayout layout;
    PadButton confirm, back;
  };
  for (Case c : {Case{PadLayout::Xbox, PadButton::South, PadButton::East},
                 Case{PadLayout::PlayStation, PadButton::South, PadButton::East},
                 Case{PadLayout::Nintendo, PadButton::East, PadButton::South}}) {
    SCOPED_TRACE(std::string(ToString(c.layout)));
    // No binding table is given: confirm and back come from the layout alone.
    Input input;
    input.SetPadsConnected(1, c.layout);
    input.SetPad(Pad({{c.confirm}, {}}));
    EXPECT_TRUE(input.KeyDown(Key::Confirm));
    EXPECT_FALSE(input.BackKeyDown());
    input.BeginFrame();
    // The same state is sent again in a new frame. A press is the change from up to down between
    // states, so an unchanged button must not count.
    input.SetPad(Pad({{c.confirm}, {}}));
    EXPECT_FALSE(input.KeyDown(Key::Confirm)) << "held, not pressed again";
    input.BeginFrame();
    input.SetPad(Pad({{c.back}, {}}));
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_FALSE(input.KeyDown(Key::Confirm));
    input.BeginFrame();
    // Two fresh presses in one state: the Back button, and the stick crossing from rest to 0.9,
    // where positive is down.
    input.SetPad(Pad({{PadButton::Back}, {{PadAxis::LeftY, 0.9f}}}));
    EXPECT_TRUE(input.BackKeyDown()) << "the pad's own Back button";
    EXPECT_TRUE(input.KeyDown(Key::Down)) << "a stick pushed down past the mark";
    input.BeginFrame();
    // The stick moves on from 0.9 to 1 without coming back first, so it never crosses the mark
    // again.
    input.SetPad(Pad({{}, {{PadAxis::LeftY, 1}}}));
    EXPECT_FALSE(input.KeyDown(Key::Down)) << "a stick held down steps once";
  }
  EXPECT_EQ(Label(PadButton::East, PadLayout::Nintendo), "A");
  EXPECT_EQ(Label(PadButton::South, PadLayout::PlayStation), "Cross");
}

TEST(Gamepad, FocusLossShowsForOneFrame) {
  Input input;
  EXPECT_TRUE(input.HasFocus());
  input.SetFocus(false);
  EXPECT_TRUE(input.FocusLost());
  // Repeating the loss within the frame must not carry it over into the next one.
  input.SetFocus(false);
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLost());
  EXPECT_FALSE(input.HasFocus());
  // Regaining focus is not a loss, so the flag stays down.
  input.SetFocus(true);
  EXPECT_FALSE(input.FocusLost());
}

TEST(Gamepad, RumbleReachesThePadsOnlyWhenOnAndAPadIsThere) {
  Input input;
  input.Rumble(0.5f, 0.2);
  EXPECT_FALSE(input.TakeRumble()) << "no pad";
  input.SetPadsConnected(1, PadLayout::Xbox);
  input.Rumble(0.4f, 0.2);
  input.Rumble(0.9f, 0.5);
  input.Rumble(0.6f, 0.3);
  // Taking the rumble also empties it, so a second take in the same frame finds nothing.
  const auto r = input.TakeRumble();
  ASSERT_TRUE(r);
  EXPECT_FLOAT_EQ(r->strength, 0.9f) << "the strongest of a frame's asks";
  EXPECT_DOUBLE_EQ(r->seconds, 0.5);
  EXPECT_FALSE(input.TakeRumble());
  input.SetRumbleEnabled(false);
  input.Rumble(1, 1);
  EXPECT_FALSE(input.TakeRumble()) << "turned off";
}

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() {
    rt_.AddService(std::make_unique<Input>());
    nav_ = &UiNavigation::Of(rt_);
  }
  // The position is relative to the parent, if there is one, and y grows upwards.
  GameObject& Make(const char* name, Vec2 at, GameObject* parent = nullptr, Vec2 size = {100, 60}) {
    GameObject& obj = rt_.GetScenes().Persistent().CreateObject(name, parent);
    obj.AddComponent<UiRect>(size.x, size.y);
    obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return obj;
  }
  Button& MakeButton(const char* name, Vec2 at, std::vector<std::string>* pressed) {
    auto& b = Make(name, at).AddComponent<Button>();
    // The name is captured as a pointer, so it must outlive the button; the tests pass string
    // literals. The vector must outlive every press too.
    b.AddListener([pressed, name] { pressed->push_back(name); });
    return b;
  }
  // An empty name stands for no focus, which is also the answer once the focused object is
  // inactive.
  std::string FocusName() const {
    const GameObject* f = nav_->Focused();
    return f ? f->Name() : "";
  }
  Runtime rt_;
  UiNavigation* nav_ = nullptr;
};

TEST_F(NavigationTest, ArrowsMoveBetweenWhatCanBePressedAndConfirmPresses) {
  // Play   Settings
  // Shop   (Rate, covered by a panel)
  // Quit
  std::vector<std::string> pressed;
  MakeButton("Play", {-200, 200}, &pressed);
  MakeButton("Settings", {200, 200}, &pressed);
  MakeButton("Shop", {-200, 0}, &pressed);
  MakeButton("Rate", {200, 0}, &pressed);
  MakeButton("Quit", {-200, -200}, &pressed);
  // At 200 x 120 it hides the whole of Rate's 100 x 60, and as a raycast target it takes the hits
  // meant for Rate.
  auto& cover = Make("Cover", {200, 0}, nullptr, {200, 120}).AddComponent<Image>();
  cover.SetRaycastTarget(true);
  // Only 100 from the middle, this would win the first focus over Shop at 200 if controls that
  // cannot be pressed were not left out.
  Button& off = MakeButton("Off", {0, -100}, &pressed);
  off.SetInteractable(false);

  // An empty answer means the key was taken; a refusal, as when navigation is disabled below,
  // comes back as text.
  EXPECT_EQ(nav_->Navigate(Key::Down), "");
  EXPECT_EQ(FocusName(), "Shop") << "the first key shows the focus nearest the middle and moves nothing";
  struct Step {
    Key key;
    const char* focus;
  };
  // Right of Shop the covered Rate is passed over for the nearest the way it points.
  for (Step s : {Step{Key::Up, "Play"}, Step{Key::Right, "Settings"}, Step{Key::Down, "Shop"}, Step{Key::Right, "Settings"},
                 Step{Key::Down, "Shop"}, Step{Key::Down, "Quit"}, Step{Key::Down, "Quit"}, Step{Key::Up, "Shop"}, Step{Key::Up, "Play"}}) {
    // From Settings, Down finds both Shop and Quit lower on the screen and takes Shop, the nearer.
    // From Quit nothing lies lower, so the focus stays.
    nav_->Navigate(s.key);
    EXPECT_EQ(FocusName(), s.focus);
  }
  EXPECT_TRUE(nav_->Visible());
  nav_->Navigate(Key::Confirm);
  // Just one entry also shows that moving the focus pressed nothing on the way.
  EXPECT_EQ(pressed, std::vector<std::string>{"Play"});

  nav_->SetEnabled(false);
  EXPECT_NE(nav_->Navigate(Key::Right), "");
  EXPECT_EQ(FocusName(), "Play");
}

TEST_F(NavigationTest, AFocusThatGoesAwayMovesToTheNearestAndKeysArriveThroughTheFrame) {
  std::vector<std::string> pressed;
  MakeButton("Left", {-300, 0}, &pressed);
  Button& middle = MakeButton("Middle", {0, 0}, &pressed);
  MakeButton("Right", {300, 0}, &pressed);
  auto& slider = Make("Volume", {0, -200}).AddComponent<Slider>(0.0f, 1.0f, 0.5f);
  nav_->Navigate(Key::Right);
  ASSERT_EQ(FocusName(), "Middle");
  middle.Owner().SetActive(false);
  EXPECT_EQ(FocusName(), "");
  // Middle was at the origin: Volume is 200 away, Left and Right 300. The key only brings the
  // focus back, so its direction plays no part.
  nav_->Navigate(Key::Up);
  EXPECT_EQ(FocusName(), "Volume") << "the nearest to where the focus was, without a move";

  // Keys reach it as a frame begins; a slider takes left and right itself.
  Input& input = *rt_.FindService<Input>();
  // Press records the key, Frame lets the navigation act on it, and BeginFrame then clears it.
  // Without that last step the next Frame would see the same key again.
  input.Press(Key::Right);
  rt_.Frame(1.0 / 60);
  input.BeginFrame();
  // One key press moves the slider by 0.1, from 0.5 to 0.6.
  EXPECT_NEAR(slider.Value(), 0.6f, 1e-6);
  EXPECT_EQ(FocusName(), "Volume");
  input.Press(Key::Up);
  rt_.Frame(1.0 / 60);
  input.BeginFrame();
  // Left and Right are equally far from Volume, 300 across and 200 up. Left, made first, is the
  // one expected, and the inactive Middle is passed over.
  EXPECT_EQ(FocusName(), "Left");
  EXPECT_TRUE(pressed.empty());
  input.SetPointer({0, 0}, true);
  rt_.Frame(1.0 / 60);
  EXPECT_FALSE(nav_->Visible()) << "the pointer hides the focus";
}

TEST_F(NavigationTest, TheFocusStaysWithinTheScopeWhileAnyOfItCanBePressed) {
  std::vector<std::string> pressed;
  GameObject& panel = Make("Panel", {300, 0}, nullptr, {400, 400});
  // Its position is relative to the panel, which puts it 300 right of the middle, where Outside
  // would be the nearer choice.
  auto& inside = Make("Inside", {0, 0}, &panel).AddComponent<Button>();
  inside.AddListener([&] { pressed.push_back("Inside"); });
  MakeButton("Outside", {0, 0}, &pressed);  // nearest the middle, but off the scope
  nav_->SetScope(&panel);
  nav_->Navigate(Key::Up);
  EXPECT_EQ(FocusName(), "Inside");
  // Outside does lie to the left, but off the scope, so the focus stays.
  nav_->Navigate(Key::Left);
  EXPECT_EQ(FocusName(), "Inside") << "nothing of the scope lies that way";
  // With its one button inactive the scope has nothing left to offer, and the limit is lifted
  // instead of leaving the keys dead.
  inside.Owner().SetActive(false);
  nav_->Navigate(Key::Up);
  EXPECT_EQ(FocusName(), "Outside") << "a scope with nothing to press leaves every control to the keys";
}

}  // namespace
}  // namespace engine
