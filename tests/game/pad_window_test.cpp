// links: rb_game rb_front_sdl rb_front_headless
// Gamepads in a real window: SDL virtual pads stand for the hardware. Their
// mappings come from the data folder's file and SDL's variable (the variable
// wins), a pad plugged in mid-level drives at once, one pulled out pauses the
// level, and the d-pad and the confirm button work the menu with a ring
// showing the focus. Starts Xvfb on a display of its own; skipped without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/actions.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"
#include "engine/front/headless/headless_driver.h"
#include "game/core/scene_names.h"
#include "game/autopilot/level_runner.h"
#include "game/replay/replay_system.h"
#include "support/event_recorder.h"
#include "support/temp_dir.h"
#include "support/game_window.h"
#include "support/window_test.h"
#include "support/test_window.h"
#include "support/window_driver_leaks.h"

namespace {

namespace fs = std::filesystem;

// A virtual pad with every button and axis of SDL's controller, in SDL's
// own order, so SDL maps it by itself.
struct VirtualPad {
  // Attaches the pad and opens it. When SDL refuses, index stays negative and joystick null, so
  // tests check index before they use the pad. Only the joystick subsystem is started here, not
  // SDL's game controller one.
  VirtualPad(const char* name, Uint16 vendor, Uint16 product) {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = name;
    index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return;
    char g[40];
    // A GUID prints as 32 hex digits and a terminator, 33 bytes, so the buffer of 40 holds it
    // whole.
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), g, sizeof g);
    guid = g;
    // Buttons and axes are set through an opened joystick, so the pad keeps its own handle beside
    // the one the window opens.
    joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Detach(); }
  // Pulls the pad out. Tests call it mid-level and the destructor calls it again; the null handle
  // makes that second call do nothing, so the subsystem is released once.
  void Detach() {
    if (!joystick) return;
    // The instance id is read while the handle is still open. The index from the constructor can't
    // be relied on here, as SDL renumbers devices when others come or go, so the loop below finds
    // the current index by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    // SDL counts the users of a subsystem, so this gives back the constructor's start and leaves
    // the joysticks running for a window that still uses them.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  // SDL applies the new state at its next joystick update, so a frame has to run before the game
  // can see it. A press and a release set with no frame between them would leave no press at all.
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
  // v has to lie in -1..1: 1 becomes 32767 and 0.5 becomes 16383, while a larger value would not
  // fit a Sint16. As with a button, the value holds until it is set again.
  void Axis(SDL_GameControllerAxis a, float v) { SDL_JoystickSetVirtualAxis(joystick, a, Sint16(v * 32767)); }

  int index = -1;
  std::string guid;
  SDL_Joystick* joystick = nullptr;
};

// One line in SDL's mapping format: GUID, name, then which raw button (b) or axis (a) feeds each
// control. The numbers follow the order of SDL's own enumerations, as the virtual pad's do, so two
// mappings for one pad differ in name alone and the name tells which one won.
std::string Mapping(const std::string& guid, const std::string& name) {
  return guid + "," + name +
         ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,"
         "rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
         "lefttrigger:a4,righttrigger:a5,";
}

class PadWindow : public testing_support::GameWindow {
 public:
  // The recorder listens before Start, so that warnings logged while the game starts, such as one
  // for a bad mapping line, are caught too. Whatever the start reads from the data folder has to
  // be written before this runs.
  explicit PadWindow(const fs::path& data) {
    events_.Listen(Rt().GetEvents());
    game::RunSetup setup;
    setup.dataDir = data;
    setup.game.assetsDir = RB_ASSETS_DIR;
    Start(setup);
  }
  std::vector<std::string> LogTexts() const { return events_.LogTexts(); }
  engine::Input& Input() { return *Rt().FindService<engine::Input>(); }

 private:
  testing_support::EventRecorder events_;
};

// The pad's window tests: a display, a data folder (support/window_test.h).
class PadWindowTest : public testing_support::WindowTest {
 protected:
  // Called before the window opens, so the game finds the privacy question already answered and
  // its pop-up doesn't stand in front of the menu.
  void AcceptPrivacy() const { SeedPrefs({{"Privacy", 1}}); }
};

// The first pad is named in both sources and the second in the file alone. The first one's name
// therefore shows which source wins, and the second one's that the file was read as well.
TEST_F(PadWindowTest, TheVariablesMappingsWinOverTheFilesAndThePadsLayoutComesFromItsType) {
  VirtualPad sony("Pad A", 0x054c, 0x09cc), other("Pad B", 0x1234, 0x0001);
  ASSERT_GE(sony.index, 0) << SDL_GetError();
  ASSERT_GE(other.index, 0) << SDL_GetError();
  {
    std::ofstream file(Data() / "gamecontrollerdb.txt");
    file << "# the player's own mappings\n"
         << Mapping(sony.guid, "Named By The File") << "\n"
         << Mapping(other.guid, "Only In The File") << "\n"
         << "not a mapping at all\n";
  }
  // Set before the window starts SDL's game controllers, which is when SDL reads the variable, and
  // removed straight after so that later tests in this process don't inherit the mapping.
  setenv("SDL_GAMECONTROLLERCONFIG", Mapping(sony.guid, "Named By The Variable").c_str(), 1);
  PadWindow w(Data());
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  w.Frame();
  EXPECT_EQ(w.Window().PadCount(), 2);
  EXPECT_EQ(w.Input().PadsConnected(), 2);
  EXPECT_STREQ(SDL_GameControllerNameForIndex(sony.index), "Named By The Variable");
  EXPECT_STREQ(SDL_GameControllerNameForIndex(other.index), "Only In The File");
  // The pad used last gives the layout: Sony's vendor id makes it a PlayStation pad.
  sony.Button(SDL_CONTROLLER_BUTTON_X, true);
  w.Frame();
  EXPECT_EQ(w.Input().Layout(), engine::PadLayout::PlayStation);
  EXPECT_EQ(w.Input().LastDevice(), engine::InputDevice::Pad);
  bool warned = false;
  for (const std::string& line : w.LogTexts())
    warned = warned || line.find("gamecontrollerdb.txt line 4: not a pad mapping") != std::string::npos;
  EXPECT_TRUE(warned) << "a broken line is named";
}

TEST_F(PadWindowTest, APadPluggedInMidLevelDrivesAndOnePulledOutPausesTheLevel) {
  AcceptPrivacy();
  PadWindow w(Data());
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  w.Frame();
  ASSERT_EQ(game::StartLevel(w.Rt(), 3, 1), "");
  w.Seconds(10);
  EXPECT_EQ(w.Input().PadsConnected(), 0);

  VirtualPad pad("Pad", 0x054c, 0x09cc);
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  // Stick and trigger are already held when the window first learns of the pad, so the checks
  // below also cover input that began before the pad was taken.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.Input().PadsConnected(), 1) << "plugged in mid-level, taken within two frames";
  EXPECT_GT(w.Input().Move().x, 0.9f);
  EXPECT_GT(w.Input().Throttle(), 0.9f);
  // The legend now shows the pad, as a PlayStation pad names its buttons.
  const engine::Screenshot shot = w.Shot();
  const auto* words = w.Rt().Find("Canvas/ThirdPersonControls/KeyLegend/Text")->GetComponent<engine::Text>();
  EXPECT_EQ(words->GetText(), "Stick: walk and swim   Square: sprint   Cross: jump   Options: pause");
  // With RB_PAD_SHOTS naming a folder, the picture is saved there to be looked at; unset or empty,
  // nothing is written and the test checks the same things otherwise.
  if (const char* dir = std::getenv("RB_PAD_SHOTS"); dir && *dir) {
    std::string error;
    EXPECT_TRUE(engine::WritePng(shot, (fs::path(dir) / "level-pad-legend.png").string(), error)) << error;
  }

  pad.Detach();
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.Input().PadsConnected(), 0);
  // The stick was never let go before the pull, so a zero here means the held value went away with
  // the pad.
  EXPECT_FLOAT_EQ(w.Input().Move().x, 0);
  ASSERT_NE(game::PlayUI::Instance, nullptr);
  const engine::GameObject* panel = game::PlayUI::Instance->MissionPausePanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveSelf()) << "a pulled pad pauses as a focus loss does";
  EXPECT_EQ(w.Rt().GetClock().TimeScale(), 0);
}

TEST_F(PadWindowTest, TheWindowLosingTheFocusPausesTheLevelAndGettingItBackResumesNothing) {
  AcceptPrivacy();
  PadWindow w(Data());
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  w.Frame();
  ASSERT_EQ(game::StartLevel(w.Rt(), 3, 1), "");
  w.Seconds(10);
  ASSERT_NE(game::PlayUI::Instance, nullptr);
  const engine::GameObject* panel = game::PlayUI::Instance->MissionPausePanel.Get();
  ASSERT_FALSE(panel->ActiveSelf());
  // Puts the event in SDL's queue and runs the frame that handles it, so the test needs no window
  // manager to move the real focus.
  auto windowEvent = [&](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    SDL_PushEvent(&e);
    w.Frame();
  };
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(panel->ActiveSelf());
  // Checked apart from the panel, because the Pause control also shows the panel but leaves the
  // countdown running.
  EXPECT_TRUE(game::PlayUI::Instance->IsCountdownHeld());
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  w.Seconds(1);
  EXPECT_TRUE(panel->ActiveSelf()) << "nothing resumes by itself";
  EXPECT_EQ(w.Rt().GetClock().TimeScale(), 0);
}

TEST_F(PadWindowTest, TheDpadMovesARingedFocusThroughTheMenuAndConfirmPresses) {
  AcceptPrivacy();
  VirtualPad pad("Pad", 0x045e, 0x028e);
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  PadWindow w(Data());
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  w.Seconds(4.5);
  // The white ring runs just outside the focused control's box: one of the
  // rows just above the box is white nearly all along.
  auto ringAbove = [&](const engine::Screenshot& shot, const engine::GameObject& obj) {
    const auto* rect = obj.GetComponent<engine::UiRect>();
    const engine::Vec2 c = rect->CanvasCenter(), size = rect->CanvasSize();
    // The canvas's y grows upwards and the window's downwards: the box's top edge is c.y + size.y
    // / 2 on the canvas, and rows above it have a smaller y in the window. a and b are the top
    // left and top right corners.
    const engine::Vec2 a = w.Window().Mapping().CanvasToWindow({c.x - size.x / 2, c.y + size.y / 2});
    const engine::Vec2 b = w.Window().Mapping().CanvasToWindow({c.x + size.x / 2, c.y + size.y / 2});
    double best = 0;
    // Nine rows are tried and the best one kept, since the ring's exact row depends on scaling. An
    // average would hide it: a ring two rows thick would score only 2/9, about 0.22.
    for (int y = int(a.y) - 8; y <= int(a.y); ++y) {
      int white = 0, all = 0;
      // Two pixels are left out at either end to keep clear of the corners. A box from x 100 to
      // 300 is read from 102 to 297, 196 pixels, so a score above 0.9 takes at least 177 white
      // ones.
      for (int x = int(a.x) + 2; x < int(b.x) - 2; ++x, ++all) {
        const SDL_Color px = shot.At(x, y);
        white += px.r == 255 && px.g == 255 && px.b == 255;
      }
      // A box too narrow to leave a pixel scores 0 instead of dividing by zero.
      if (all > 0) best = std::max(best, double(white) / all);
    }
    return best;
  };
  const engine::GameObject& play = *w.Rt().Find("Canvas/MenuPannel/MainMenuPanel/PlayButton");
  // The low score also shows that the picture behind is not white by itself, so the high score
  // later must come from the ring.
  EXPECT_LT(ringAbove(w.Shot(), play), 0.2) << "no ring before a key is used";
  // Down and up each get a frame of their own: one press, held for a single frame. With nothing
  // focused yet, it only places the focus.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  w.Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  w.Frame();
  const engine::GameObject* focus = engine::UiNavigation::Of(w.Rt()).Focused();
  ASSERT_NE(focus, nullptr);
  const engine::Screenshot ringed = w.Shot();
  EXPECT_EQ(focus, &play) << "the first focus is the control nearest the middle";
  EXPECT_GT(ringAbove(ringed, *focus), 0.9) << "the ring round " << focus->Path();
  if (const char* dir = std::getenv("RB_PAD_SHOTS"); dir && *dir) {
    std::string error;
    EXPECT_TRUE(engine::WritePng(ringed, (fs::path(dir) / "menu-focus.png").string(), error)) << error;
  }

  // The bottom face button presses what the ring is round.
  bool pressed = false;
  auto* button = const_cast<engine::GameObject*>(focus)->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // A listener of the test's own shows the press itself, whatever the button goes on to open.
  button->AddListener([&] { pressed = true; });
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  w.Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  w.Frame();
  EXPECT_TRUE(pressed) << focus->Path();
}

// Needs no window: ApplyKeys is handed an array indexed by scancode, in the shape SDL reports the
// keyboard. W stays held throughout and Space never is.
TEST(PadWindow, ReboundKeysDriveAndTheOldOnesNoLonger) {
  engine::Input input{game::kBindingTable};
  engine::KeyBindings keys = game::DefaultKeys();
  keys.Set(game::Action::Jump, SDL_SCANCODE_Q);
  keys.Set(game::Action::Ahead, SDL_SCANCODE_I);
  keys.Set(game::Action::Sprint, SDL_SCANCODE_RSHIFT);
  input.SetKeyBindings(keys);
  Uint8 held[SDL_NUM_SCANCODES] = {};
  held[SDL_SCANCODE_Q] = held[SDL_SCANCODE_I] = held[SDL_SCANCODE_W] = held[SDL_SCANCODE_LSHIFT] = 1;
  engine::SdlInput::ApplyKeys(held, SDL_NUM_SCANCODES, input);
  EXPECT_TRUE(input.Jump());
  EXPECT_FALSE(input.Brake()) << "Brake stays on Space";
  EXPECT_TRUE(input.Sprint()) << "either Shift, while a Shift sprints";
  EXPECT_FLOAT_EQ(input.Throttle(), 1);
  held[SDL_SCANCODE_I] = 0;
  engine::SdlInput::ApplyKeys(held, SDL_NUM_SCANCODES, input);
  EXPECT_FLOAT_EQ(input.Throttle(), 0) << "W no longer drives";
  // Up is bound to nothing here, yet it drives beside the rebound key.
  held[SDL_SCANCODE_UP] = 1;
  engine::SdlInput::ApplyKeys(held, SDL_NUM_SCANCODES, input);
  EXPECT_FLOAT_EQ(input.Throttle(), 1) << "the arrows always do";
}

// A level played in the window and paused by every means the window has: the
// P key, a lost focus, the pad's Start, a pad pulled out and plugged back in,
// the pause button clicked; resumed by P, Enter on the focused Resume, Start
// and a click. Its replay plays back headless with every state hash equal.
TEST_F(PadWindowTest, ALevelPausedEveryWayInTheWindowPlaysBackWithEveryStateHashEqual) {
  AcceptPrivacy();
  game::Replay recorded;
  // Collects the steps that went wrong instead of stopping at the first, so one run names them
  // all. Like the recording, it lives outside the block, because the recording window is closed
  // before the headless game starts.
  std::vector<std::string> missed;
  {
    PadWindow w(Data());
    if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
    w.Frame();
    ASSERT_EQ(game::StartLevel(w.Rt(), 3, 1), "");
    w.Seconds(10);
    auto push = [&](SDL_Event e) {
      SDL_PushEvent(&e);
      w.Frame();
    };
    // One tap: push runs a frame after each event, so the key is down for one frame and up in the
    // next.
    auto key = [&](SDL_Scancode code) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = code;
      push(e);
      e.type = SDL_KEYUP;
      push(e);
    };
    auto windowEvent = [&](SDL_WindowEventID id) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = Uint8(id);
      push(e);
    };
    // Clicks the middle of the control, turned from canvas units into window pixels. The release
    // reuses the event and so lands on the same spot.
    auto click = [&](const char* path) {
      const engine::Vec2 at =
          w.Window().Mapping().CanvasToWindow(w.Rt().Find(path)->GetComponent<engine::UiRect>()->CanvasCenter());
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(at.x);
      e.button.y = int(at.y);
      push(e);
      e.type = SDL_MOUSEBUTTONUP;
      push(e);
    };
    auto paused = [&] { return game::PlayUI::Instance->MissionPausePanel.Get()->ActiveSelf(); };
    // Runs a frame before looking, which also delivers a pad button released just before the call.
    auto expect = [&](bool on, const char* what) {
      w.Frame();
      if (paused() != on) missed.push_back(what);
    };
    // A walk first, so the axes are in the run too.
    SDL_Event walk{};
    walk.type = SDL_KEYDOWN;
    walk.key.keysym.scancode = SDL_SCANCODE_W;
    push(walk);
    // W stays down for this whole second; key() would have held it for a single frame.
    w.Seconds(1);
    walk.type = SDL_KEYUP;
    push(walk);

    key(SDL_SCANCODE_P);
    expect(true, "P pauses");
    w.Seconds(4);  // the pause button's interstitial
    if (const char* dir = std::getenv("RB_PAD_SHOTS"); dir && *dir) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(w.Shot(), (fs::path(dir) / "pause-ring.png").string(), error)) << error;
    }
    key(SDL_SCANCODE_P);
    expect(false, "P resumes");
    w.Seconds(1);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    expect(true, "a lost focus pauses");
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.Seconds(0.5);
    key(SDL_SCANCODE_RETURN);  // on Resume, shown at once: P was the last input
    expect(false, "Enter resumes");
    w.Seconds(1);
    {
      VirtualPad pad("Pad", 0x045e, 0x028e);
      ASSERT_GE(pad.index, 0) << SDL_GetError();
      w.Frame();
      w.Frame();
      pad.Button(SDL_CONTROLLER_BUTTON_START, true);
      w.Frame();
      pad.Button(SDL_CONTROLLER_BUTTON_START, false);
      expect(true, "Start pauses");
      // Start on a running level acts as the Pause button, ad included, so it gets the same four
      // seconds as P did. The pauses from a lost focus or a pulled pad show no ad and need no such
      // wait.
      w.Seconds(4);
      pad.Button(SDL_CONTROLLER_BUTTON_START, true);
      w.Frame();
      pad.Button(SDL_CONTROLLER_BUTTON_START, false);
      expect(false, "Start resumes");
      w.Seconds(1);
      pad.Detach();
      w.Frame();
      expect(true, "a pulled pad pauses");
    }
    w.Seconds(1);
    {
      // The level is still paused from the pull when this pad arrives, so it is Start that has to
      // resume it.
      VirtualPad again("Pad", 0x045e, 0x028e);
      ASSERT_GE(again.index, 0) << SDL_GetError();
      w.Frame();
      w.Frame();
      again.Button(SDL_CONTROLLER_BUTTON_START, true);
      w.Frame();
      again.Button(SDL_CONTROLLER_BUTTON_START, false);
      expect(false, "Start on the pad plugged back in resumes");
      w.Seconds(1);
      again.Detach();
      w.Frame();
      expect(true, "pulled again");
      click("Canvas/MissionPausePanel/ResumeButton");
      expect(false, "a click on Resume resumes");
    }
    w.Seconds(1);
    click("Canvas/MainPanel/PauseButton");
    expect(true, "a click on the pause button pauses");
    w.Seconds(4);
    click("Canvas/MissionPausePanel/ResumeButton");
    expect(false, "and one on Resume resumes");
    w.Seconds(2);
    // The level is left and a frame run before the recording is read. It is copied by value, since
    // the window is gone at the end of this block.
    w.Rt().GetScenes().Load(game::SceneNames::MAIN_MENU);
    w.Frame();
    recorded = *game::ReplaySystem::Find()->LastRecorded();
  }
  EXPECT_TRUE(missed.empty()) << testing::PrintToString(missed);
  EXPECT_EQ(recorded.level, 3);
  EXPECT_GE(recorded.signals.size(), 6u);

  {
    game::RunSetup setup;
    setup.game.assetsDir = RB_ASSETS_DIR;
    testing_support::GameHarness harness(setup);
    engine::HeadlessDriver driver(harness.Rt(), 60);
    driver.RunFrames(1);
    EXPECT_EQ(game::PlayReplay(harness.Rt(), recorded, [&] { return driver.RunFrames(1); }), "");
    // Without this, a playback that compared no hashes at all would pass as well.
    EXPECT_GT(game::ReplaySystem::Find()->HashesChecked(), 10u);
  }

  // Watched in a window as --replay does, the player's input off, but its
  // frames run as fast as they come: every hash equal there too.
  testing_support::TempDir watched;
  PadWindow w(watched.Path());
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  game::ReplaySystem& replays = *game::ReplaySystem::Find();
  // Input is switched off so that nothing but the recording steers this run.
  w.Window().SetPlayerInput(false);
  w.Window().SetBeforeFrame([&] { replays.BeforeFrame(); });
  // Plans the lengths of the frames to run next. Until playback starts, one ordinary frame at a
  // time lets the level load; then the recorded lengths are used, as other steps would lead to
  // other hashes; after the end, none. At most 120 are planned at once: 300 left go as 120, 120
  // and 60.
  w.Window().SetFramePlan([&](double, std::vector<double>& frames) {
    if (!replays.PlaybackStarted()) {
      if (!replays.PlaybackEnded()) frames.push_back(1.0 / 60);
      return;
    }
    for (std::int64_t k = 0; k < replays.FramesLeft() && k < 120; ++k) frames.push_back(replays.FrameAhead(k));
  });
  w.Frame();
  // The replay is handed over before the level starts, so that playback can begin with the level's
  // first frames. Level and boat come from the recording too.
  replays.Play(recorded);
  ASSERT_EQ(game::StartLevel(w.Rt(), recorded.level, recorded.boat), "");
  // The limit turns a playback that stalls into a failed check below instead of an endless loop.
  // At up to 120 frames a turn it allows 240,000, over an hour of play at 60 a second.
  for (int i = 0; i < 2000 && !replays.PlaybackEnded(); ++i) w.Frame();
  ASSERT_TRUE(replays.PlaybackEnded());
  EXPECT_EQ(replays.PlaybackFault(), "");
  EXPECT_GT(replays.HashesChecked(), 10u);
}

}  // namespace
