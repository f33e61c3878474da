// Playing from the desktop without a pointer: a lost focus and a pulled pad
// pause the level with no ad and hold the countdown, a level is played to its
// end through the pad alone, and the menus are toured with navigation alone.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/input/input.h"
#include "game/core/actions.h"
#include "game/menu/assists_view.h"
#include "game/core/desktop_controls.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/catalogue_items.h"
#include "game/level/level_manager.h"
#include "game/level_ui/key_legend.h"
#include "game/level_ui/play_ui.h"
#include "game/menu/main_view.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"
#include "support/piloted_game.h"

namespace {

using engine::Json;
using engine::Key;

game::RunSetup WithAssets() {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  return setup;
}

// The game in this process, driven by scenario lines as the headless front
// end runs them.
struct Driven {
  explicit Driven(const std::filesystem::path& data = {}) : harness(WithAssets(), data), driver(harness.Rt(), 30) {
    driver.RunFrames(1);
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    ASSERT_EQ(driver.Run(engine::ParseScenario(in), error), 0) << error;
  }
  std::string RunError(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    driver.Run(engine::ParseScenario(in), error);
    return error;
  }
  engine::Runtime& Rt() { return harness.Rt(); }
  std::size_t Count(const char* type, const char* action = nullptr) const {
    std::size_t n = 0;
    for (const Json& e : harness.EventsOf(type))
      if (!action || e.value("action", "") == action) ++n;
    return n;
  }
  testing_support::GameHarness harness;
  engine::HeadlessDriver driver;
};

std::string OperationOf(const engine::GameObject* o) {
  const auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
  return b ? (b->Operation().empty() ? "(" + o->Path() + ")" : b->Operation()) : "(slider " + o->Path() + ")";
}

// Presses the button bound to `operation` through navigation alone: the keys
// that lead the focus there (worked out from the same neighbours the keys
// follow), then confirm, each as a scenario line. A slider, named
// "(slider PATH)", is moved a step instead. What could be pressed at each
// step, and what was, are kept by path.
struct Tour {
  Driven& g;
  std::set<std::string> seen{}, pressed{};
  // Seconds to let the press play out (panels slide, pop-ups grow).
  double settle = 1;

  static std::vector<std::string> Targets() {
    std::vector<std::string> out;
    for (engine::GameObject* o : engine::UiNavigation::Targets()) out.push_back(OperationOf(o));
    return out;
  }

  void Press(const std::string& operation) {
    SCOPED_TRACE("pressing " + operation);
    auto& nav = engine::UiNavigation::Of(g.Rt());
    const std::vector<engine::GameObject*> targets = engine::UiNavigation::Targets();
    for (engine::GameObject* o : targets) seen.insert(o->Path());
    if (!nav.Focused()) g.Run("navigate up\n");
    ASSERT_NE(nav.Focused(), nullptr);
    // Breadth first over the moves, from the focus to the button.
    std::map<const engine::GameObject*, std::pair<const engine::GameObject*, std::string>> from;
    std::deque<const engine::GameObject*> open{nav.Focused()};
    from[nav.Focused()] = {nullptr, ""};
    const engine::GameObject* goal = nullptr;
    while (!open.empty() && !goal) {
      const engine::GameObject* at = open.front();
      open.pop_front();
      if (OperationOf(at) == operation) goal = at;
      const bool slider = !at->GetComponent<engine::Button>();
      for (auto [key, name] : {std::pair{Key::Up, "up"}, {Key::Down, "down"}, {Key::Left, "left"}, {Key::Right, "right"}}) {
        if (slider && (key == Key::Left || key == Key::Right)) continue;
        const engine::GameObject* next = engine::UiNavigation::Neighbour(targets, at, key);
        if (next && !from.count(next)) {
          from[next] = {at, name};
          open.push_back(next);
        }
      }
    }
    std::string listed;
    for (const std::string& t : Targets()) listed += t + "; ";
    ASSERT_NE(goal, nullptr) << "no way to " << operation << " among " << listed;
    std::vector<std::string> keys;
    for (const engine::GameObject* o = goal; from[o].first; o = from[o].first) keys.insert(keys.begin(), from[o].second);
    std::string script;
    for (const std::string& k : keys) script += "navigate " + k + "\n";
    const bool slider = !goal->GetComponent<engine::Button>();
    pressed.insert(goal->Path());
    g.Run(script + (slider ? "navigate left\n" : "navigate confirm\n") + "wait " + std::to_string(settle) + "\n");
  }

  void Press(std::initializer_list<const char*> operations) {
    for (const char* op : operations) Press(std::string(op));
  }
};

bool PausePanelOn() {
  const engine::GameObject* p = game::PlayUI::Instance ? game::PlayUI::Instance->MissionPausePanel.Get() : nullptr;
  return p && p->ActiveSelf();
}

// Level 3 with its countdown running.
void StartCountdown(Driven& g) {
  ASSERT_EQ(game::StartLevel(g.Rt(), 3, 1), "");
  g.Run("wait 12\n");
  ASSERT_NE(game::PlayUI::Instance, nullptr);
  ASSERT_LT(game::PlayUI::Instance->LevelTime, game::GameManager::Instance->SelectedLevel->TimeSeconds);
}

TEST(PadPlay, AFocusLossPausesWithNoAdAndTheCountdownWaitsForResume) {
  Driven g;
  StartCountdown(g);
  // Half a second into one of the countdown's seconds.
  for (const int was = game::PlayUI::Instance->LevelTime; game::PlayUI::Instance->LevelTime == was;) g.Run("frames 1\n");
  g.Run("wait 0.5\n");
  const int left = game::PlayUI::Instance->LevelTime;
  const std::size_t ads = g.Count("ad", "show_interstitial");

  g.Run("focus lost\nwait 10\nfocus gained\nwait 5\n");
  EXPECT_TRUE(PausePanelOn());
  EXPECT_EQ(g.Rt().GetClock().TimeScale(), 0);
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left) << "the countdown stood still, and the focus coming back "
                                                        "resumed nothing";
  EXPECT_EQ(g.Count("ad", "show_interstitial"), ads) << "no ad for a pause the player did not ask for";

  // Resumed from the pause panel with the keys alone (a few frames): the
  // second that was running when the focus went finishes in the half second
  // it had left, and the countdown runs on.
  Tour{g, {}, {}, 0}.Press("OnResumeClick");
  g.Run("wait 0.2\n");
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left);
  g.Run("wait 0.4\n");
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left - 1);
  EXPECT_EQ(g.Rt().GetClock().TimeScale(), 1);
  g.Run("wait 3\n");
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left - 4);

  // The Pause control itself still asks for its ad and leaves the countdown
  // running, as it always has.
  g.Run("press OnPauseClick\nwait 3\n");
  EXPECT_EQ(g.Count("ad", "show_interstitial"), ads + 1);
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left - 7);
  // A focus lost while paused holds the countdown too.
  g.Run("focus lost\nwait 3\n");
  EXPECT_EQ(game::PlayUI::Instance->LevelTime, left - 7);
}

TEST(PadPlay, APadPulledOutMidLevelPausesAndStartPausesAndResumes) {
  Driven g;
  g.Run("pad connect playstation\n");
  StartCountdown(g);
  const std::size_t ads = g.Count("ad", "show_interstitial");
  g.Run("pad right-trigger 1\nwait 1\npad disconnect\nwait 2\n");
  EXPECT_TRUE(PausePanelOn());
  EXPECT_EQ(g.Rt().GetClock().TimeScale(), 0);
  EXPECT_EQ(g.Count("ad", "show_interstitial"), ads);
  EXPECT_FLOAT_EQ(g.Rt().FindService<engine::Input>()->Throttle(), 0) << "the pulled pad's trigger lets go";

  // Plugged in again, its Start resumes (the Resume button) and pauses (the
  // Pause button, ad and all).
  g.Run("pad connect xbox\npad start 1\nwait 0.1\npad start 0\nwait 0.1\n");
  EXPECT_FALSE(PausePanelOn());
  EXPECT_EQ(g.Rt().GetClock().TimeScale(), 1);
  g.Run("pad start 1\nwait 0.1\npad start 0\nwait 0.1\n");
  EXPECT_TRUE(PausePanelOn());
  EXPECT_EQ(g.Count("ad", "show_interstitial"), ads + 1);
}

TEST(PadPlay, ScenarioPadLinesNameWhatIsWrong) {
  Driven g;
  EXPECT_NE(g.RunError("pad south 1\n").find("no pad is connected"), std::string::npos);
  EXPECT_NE(g.RunError("pad connect sega\n").find("'sega' is not a pad layout"), std::string::npos);
  g.Run("pad connect\n");
  EXPECT_NE(g.RunError("pad jump 1\n").find("'jump' is no pad button or axis"), std::string::npos);
  EXPECT_NE(g.RunError("pad south 0.5\n").find("not 0 or 1"), std::string::npos);
  EXPECT_NE(g.RunError("pad left-trigger -1\n").find("outside 0..1"), std::string::npos);
  EXPECT_NE(g.RunError("focus away\n").find("expected: focus lost|gained"), std::string::npos);
  EXPECT_NE(g.RunError("navigate sideways\n").find("expected: navigate"), std::string::npos);
}

// The autopilot's choices go to the pad as a player's thumbs would put them:
// the stick (beyond its dead zone), the triggers and the face buttons. The
// keyboard's axes stay at rest, so the pad alone plays.
void ThroughThePad(engine::Input& input) {
  const engine::DriveAxes d = input.Device();
  input.SetDrive(0, 0, false);
  input.SetWalk({}, false, false);
  engine::PadState pad;
  engine::Vec2 stick = d.move.Length() > 0 ? engine::Vec2{d.move.x, -d.move.y} : engine::Vec2{d.steer, 0};
  if (const float len = stick.Length(); len > 0) {
    const float raw = engine::kStickDeadZone + std::min(len, 1.0f) * (1 - engine::kStickDeadZone);
    stick = stick * (raw / len);
  }
  pad.Set(engine::PadAxis::LeftX, stick.x);
  pad.Set(engine::PadAxis::LeftY, stick.y);
  auto trigger = [](float v) { return v > 0 ? engine::kTriggerDeadZone + v * (1 - engine::kTriggerDeadZone) : 0; };
  pad.Set(engine::PadAxis::RightTrigger, trigger(d.throttle));
  pad.Set(engine::PadAxis::LeftTrigger, trigger(-d.throttle));
  pad.Set(engine::PadButton::South, d.jump);
  pad.Set(engine::PadButton::West, d.sprint);
  pad.Set(engine::PadButton::East, d.brake);
  input.SetPad(pad);
}

TEST(PadPlay, ALevelWithABoatIsPlayedToItsEndThroughThePadAlone) {
  testing_support::PilotedGame g;
  engine::Input& input = *g.Rt().FindService<engine::Input>();
  input.SetPadsConnected(1, engine::PadLayout::Xbox);
  bool drove = false;
  g.afterPilot = [&] {
    ThroughThePad(input);
    drove = drove || input.Throttle() > 0.5f;
  };
  const game::LevelResult result = g.Play(2, 1);
  EXPECT_EQ(result.outcome, game::LevelResult::Outcome::Complete);
  EXPECT_TRUE(drove);
}

TEST(MenuNavigation, EveryPanelIsReachedAndEveryButtonPressedWithNavigationAlone) {
  const std::string kSliders = "(slider Canvas/SettingsPanel/Dialog/";
  const std::string bg = kSliders + "BgMusicVolume)", sound = kSliders + "SoundVolume)";
  auto settings = [&](Tour& t) {
    t.Press({"OnSettingsButtonClicked", "OnControlsButtonClicked", "OnKeyBindClicked 0"});
    // A key bound where it was, then the Controls page's every button.
    t.g.Run("key w\n");
    for (int i = 1; i < game::kActionCount; ++i) {
      t.Press("OnKeyBindClicked " + std::to_string(i));
      // Escape is the back key, as in the window: it ends the wait.
      t.g.Run("key escape\n");
    }
    for (int i = 4; i < game::kActionCount; ++i) {
      t.Press("OnPadBindClicked " + std::to_string(i));
      t.g.Run("key back\n");
    }
    // Two steps of the interface's size each visit: the boat panel is toured
    // at 150 %, the level panel at 200 %, the last visit wraps round to 125 %.
    t.Press({"OnRumbleClicked", "OnRumbleClicked", "OnScaleClicked", "OnScaleClicked", "OnResetControlsClicked",
             "OnControlsBackClicked"});
    // Every assist round to where it was: the speed has three steps.
    t.Press("OnAssistsButtonClicked");
    for (int i = 0; i < game::AssistsView::kRows; ++i)
      for (int n = 0; n < (i == int(game::AssistsView::Row::GameSpeed) ? 3 : 2); ++n)
        t.Press("OnAssistClicked " + std::to_string(i));
    t.Press("OnAssistsBackClicked");
    // Every language in turn, back to English.
    for (int i = 0; i < 5; ++i) t.Press("OnLanguageClick");
    t.Press(bg);
    t.Press(sound);
    t.Press({"OnSteeringWheelButtonClick", "OnTiltButtonClick", "OnArrowControlButtonClick",
             "OnNextGraphicsButtonClick", "OnPreviousGraphicsButtonClick", "OnGhostToggleClick", "OnGhostToggleClick",
             "OnSaveSettingsButtonClick"});
  };
  std::set<std::string> seen, pressed;
  {
    Driven g;
    g.Run("wait 4\n");
    Tour tour{g};
    // The main menu and its pop-ups: privacy, the promotion, free cash, quit.
    tour.Press({"OnAcceptClick", "OnRateUsButtonClicked", "OnPrivacyPolicyButtonClicked", "OnAcceptClick",
                "OnMoreFunButtonClicked", "OkBtn", "OnFreeCashClicked", "OnWatchAdNoClicked",
                "OnFreeCashClicked", "OnWatchAdClicked", "OnExitClick", "OnExitYesNoClick 0"});
    settings(tour);
    // The boat panel, its no-cash message and its own top bar.
    tour.Press({"OnMainMenuPlayButtonClicked", "NextButtonClick", "OnBuyButtonYesClicked", "OnFreeCashClicked",
                "OnWatchAdNoClicked", "PopUpOffPanel NoCashAvailableMsg", "PreviousClick", "OnFreeCashClicked", "OnWatchAdNoClicked"});
    settings(tour);
    tour.Press({"OnBackClicked 1", "OnMainMenuPlayButtonClicked", "OnBoatSelectionPlayClicked"});
    // The level panel, back and forth, and into the level.
    tour.Press({"OnLevelButtonClick 1", "OnFreeCashClicked", "OnWatchAdNoClicked"});
    settings(tour);
    tour.Press({"OnBackClicked 2", "OnBoatSelectionPlayClicked", "OnLevelSelectionPlayClicked"});
    g.Run("wait 2\n");
    ASSERT_EQ(g.harness.EventsOf("scene").back()["name"], "GamePlay");
    EXPECT_EQ(game::CurrentInterfaceScale(g.Rt()), 125) << "six steps from 100 %, round once";
    seen = tour.seen;
    pressed = tour.pressed;
  }

  // The back key is the pad's too: the quit sequence from the main menu.
  Driven quit;
  quit.Run("pad connect nintendo\nwait 4\n");
  Tour second{quit};
  second.Press({"OnAcceptClick", "OnExitClick"});
  // On a Nintendo pad the bottom face button is back: it closes the quit
  // confirmation, as Escape does.
  quit.Run("pad south 1\nwait 0.1\npad south 0\nwait 1\n");
  EXPECT_EQ(Tour::Targets().size(), 7u) << "the main menu again";
  second.Press({"OnExitClick", "OnExitYesNoClick 1"});
  EXPECT_EQ(quit.Count("quit_requested"), 1u);

  pressed.insert(second.pressed.begin(), second.pressed.end());
  seen.insert(second.seen.begin(), second.seen.end());
  std::vector<std::string> never;
  for (const std::string& s : seen)
    if (!pressed.count(s)) never.push_back(s);
  EXPECT_TRUE(never.empty()) << testing::PrintToString(never);
  EXPECT_GE(seen.size(), 30u);
}

}  // namespace

namespace {

const engine::KeyBindings& BoundKeys(Driven& g) { return g.Rt().FindService<engine::Input>()->Keys(); }
const engine::PadBindings& BoundPad(Driven& g) { return g.Rt().FindService<engine::Input>()->Bindings(); }
std::string ControlsMessage(Driven& g) {
  return g.Rt().Find("Canvas/ControlsPanel/Dialog/Message")->GetComponent<engine::Text>()->GetText();
}

// A scenario's keys reach the bindings as the window's do: rebound Ahead
// walks the rescuer, rebound Pause pauses, and the old keys no longer do.
TEST(ScenarioKeys, ReboundKeysDriveAndPauseAsTheWindowsDo) {
  Driven g;
  g.Run("wait 4\npress OnAcceptClick\nwait 1\npress OnSettingsButtonClicked\nwait 1\n"
        "press OnControlsButtonClicked\nwait 0.2\npress OnKeyBindClicked 0\nframes 1\nkey i\n"
        "press OnKeyBindClicked 7\nframes 1\nkey o\n");
  ASSERT_EQ(BoundKeys(g).Of(game::Action::Ahead), *engine::KeyFromName("i"));
  StartCountdown(g);
  const engine::GameObject* rescuer = game::LevelManager::Instance->ThirdPersonPlayer.Get();
  ASSERT_NE(rescuer, nullptr);
  const engine::Vec3 from = rescuer->GetTransform().Position();
  g.Run("keys w 1\n");
  EXPECT_LT((rescuer->GetTransform().Position() - from).Length(), 0.05f) << "W is no longer Ahead";
  g.Run("keys i 1\n");
  EXPECT_GT((rescuer->GetTransform().Position() - from).Length(), 1.0f) << "I walks";
  g.Run("key p\nwait 0.2\n");
  EXPECT_FALSE(PausePanelOn());
  g.Run("key o\nwait 0.2\n");
  EXPECT_TRUE(PausePanelOn());
  g.Run("key o\nwait 0.2\n");
  EXPECT_FALSE(PausePanelOn()) << "and resumes";
}

TEST(ControlsPage, ARebindingAppliesAtOnceSurvivesARestartWarnsOfAClashAndResets) {
  testing_support::TempDir data;
  const int q = *engine::KeyFromName("q");
  {
    Driven g(data.Path());
    g.Run("wait 4\npress OnAcceptClick\nwait 1\npress OnSettingsButtonClicked\nwait 1\n"
          "press OnControlsButtonClicked\nwait 0.2\npress OnKeyBindClicked 4\nframes 1\nkey q\n");
    EXPECT_EQ(BoundKeys(g).Of(game::Action::Jump), q) << "at once";
    EXPECT_EQ(ControlsMessage(g), "Jump: Q");

    // Sprint on Q too would be wanted with Jump at once: refused, named.
    g.Run("press OnKeyBindClicked 5\nframes 1\nkey q\n");
    EXPECT_EQ(ControlsMessage(g), "Q is Jump's key already: press another");
    EXPECT_EQ(BoundKeys(g).Of(game::Action::Sprint), engine::keys::LeftShift);
    // Keys kept for the window and the menus are refused too; the back key
    // (Escape) ends the wait.
    g.Run("key f11\n");
    EXPECT_EQ(ControlsMessage(g), "F11 is kept for fullscreen: press another");
    g.Run("key escape\n");
    EXPECT_EQ(ControlsMessage(g), "Nothing changed");
    EXPECT_TRUE(g.Rt().Find("Canvas/ControlsPanel")->ActiveSelf()) << "the first back key only ended the wait";
    // Brake may share Space with Jump's old key: the two are never wanted at once.
    g.Run("press OnKeyBindClicked 6\nframes 1\nkey e\n");
    EXPECT_EQ(BoundKeys(g).Of(game::Action::Brake), *engine::KeyFromName("e"));

    g.Run("pad connect xbox\npress OnPadBindClicked 4\nframes 1\npad north 1\nframes 1\npad north 0\n");
    EXPECT_EQ(BoundPad(g).Of(game::Action::Jump), engine::PadButton::North);
    EXPECT_EQ(ControlsMessage(g), "Jump: Y");
    g.Run("press OnPadBindClicked 5\nframes 1\npad north 1\nframes 1\npad north 0\n");
    EXPECT_EQ(ControlsMessage(g), "Y is Jump's button already: press another");
    // East is the back face button of an Xbox pad, yet a choice while waiting.
    g.Run("pad east 1\nframes 1\npad east 0\n");
    EXPECT_EQ(BoundPad(g).Of(game::Action::Sprint), engine::PadButton::East);
    g.Run("quit\n");
  }
  {
    Driven g(data.Path());
    EXPECT_EQ(BoundKeys(g).Of(game::Action::Jump), q) << "kept for the next launch";
    EXPECT_EQ(BoundPad(g).Of(game::Action::Jump), engine::PadButton::North);
    // The six settings keys were never written by any of this.
    for (const Json& e : g.harness.EventsOf("pref_set")) EXPECT_NE(e["key"].get<std::string>()[0], '_');
    g.Run("wait 4\npress OnSettingsButtonClicked\nwait 1\npress OnControlsButtonClicked\nwait 0.2\n"
          "press OnResetControlsClicked\npress OnRumbleClicked\n");
    EXPECT_EQ(BoundKeys(g), game::DefaultKeys());
    EXPECT_EQ(BoundPad(g).Of(game::Action::Jump), engine::PadButton::South);
    EXPECT_FALSE(g.Rt().FindService<engine::Input>()->RumbleEnabled());
    // The back key closes the page, then the settings under it.
    g.Run("key back\n");
    EXPECT_FALSE(g.Rt().Find("Canvas/ControlsPanel")->ActiveSelf());
    EXPECT_TRUE(g.Rt().Find("Canvas")->GetComponent<game::MainView>()->IsSettingsOn);
    g.Run("quit\n");
  }
  Driven g(data.Path());
  EXPECT_FALSE(g.Rt().FindService<engine::Input>()->RumbleEnabled());
}

}  // namespace

namespace {

TEST(KeyLegendGlyphs, ShowTheDeviceUsedLastAsItNamesItsControls) {
  using engine::InputDevice;
  using engine::PadLayout;
  using game::LegendItem;
  engine::KeyBindings keys = game::DefaultKeys();
  engine::PadBindings pad = game::DefaultPad();
  struct Case {
    LegendItem item;
    InputDevice device;
    PadLayout layout;
    const char* picture;
    const char* words;
  };
  const Case cases[] = {
      {LegendItem::Walk, InputDevice::Keyboard, PadLayout::Xbox, "glyph_key", "WASD"},
      {LegendItem::Sprint, InputDevice::Keyboard, PadLayout::Xbox, "glyph_key", "Left Shift"},
      {LegendItem::Walk, InputDevice::Pad, PadLayout::Xbox, "glyph_stick", "Stick"},
      {LegendItem::Drive, InputDevice::Pad, PadLayout::PlayStation, "glyph_trigger", "R2 L2"},
      {LegendItem::Drive, InputDevice::Pad, PadLayout::Nintendo, "glyph_trigger", "ZR ZL"},
      {LegendItem::Jump, InputDevice::Pad, PadLayout::Xbox, "glyph_face", "A"},
      {LegendItem::Jump, InputDevice::Pad, PadLayout::PlayStation, "glyph_cross", "Cross"},
      // Nintendo labels the bottom button B and the right one A.
      {LegendItem::Jump, InputDevice::Pad, PadLayout::Nintendo, "glyph_face", "B"},
      {LegendItem::Brake, InputDevice::Pad, PadLayout::Nintendo, "glyph_face", "A"},
      {LegendItem::Pause, InputDevice::Pad, PadLayout::Nintendo, "glyph_trigger", "+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const game::Glyph g = game::GlyphFor(c.item, c.device, c.layout, keys, pad);
    EXPECT_EQ(std::string(g.picture), c.picture);
    EXPECT_EQ(g.words, c.words);
  }
  // Rebound controls show as bound.
  keys.Set(game::Action::Left, 224);  // Left Ctrl
  keys.Set(game::Action::Jump, *engine::KeyFromName("q"));
  pad.Set(game::Action::Jump, engine::PadButton::RightShoulder);
  EXPECT_EQ(game::GlyphFor(LegendItem::Jump, InputDevice::Keyboard, PadLayout::Xbox, keys, pad).words, "Q");
  EXPECT_EQ(game::GlyphFor(LegendItem::Jump, InputDevice::Pad, PadLayout::Xbox, keys, pad).words, "RB");
  EXPECT_EQ(game::GlyphFor(LegendItem::Steer, InputDevice::Keyboard, PadLayout::Xbox, keys, pad).words, "Left Ctrl D");
}

}  // namespace
