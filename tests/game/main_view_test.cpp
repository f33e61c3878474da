/*
 * Plays the main menu through a fixture that presses controls, sends the back key and advances
 * frames, then reads back flags, positions, scales, stored values and logged events. A sliding
 * panel waits at y -3000 and is shown at 0, while a pop-up stays active and is shown by its scale,
 * so checks of either wait for the motion to end. On an empty store the privacy notice covers the
 * menu, and tests accept it before they press a control beneath it. The cases run from the
 * starting scene through the back key, navigation, boats and cash to the settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "game/core/scene_names.h"
#include "menu_fixture.h"

using namespace testing_support::menu_paths;
using testing_support::MenuFixture;

namespace {

// ---- the scene as it starts ---------------------------------------------------------

TEST(MainMenuScene, PopUpsWaitAtScaleZeroPanelsBelowTheViewAndEveryControlNamesItsOperation) {
  MenuFixture m;
  // Stops at the first frame in the menu, while the main panel is still at its waiting place; Open
  // would go on until it is shown. The limit of 600 frames is 10 s at 60 frames a second, so a
  // menu that does not load ends in the assertion and not in an endless loop.
  for (int i = 0; i < 600 && !m.InMenu(); ++i) m.Frame();
  ASSERT_TRUE(m.InMenu());
  const std::string popUps[] = {"Canvas/SettingsPanel", "Canvas/NoCashAvailableMsg", kBoat + "NewVehicleUnlockedMsg",
                                "Canvas/WatchAdPopUp",  "Canvas/QuitPopUp",          "Canvas/PressAgainMsg"};
  for (const std::string& popUp : popUps) {
    // Being active does not mean being visible here: a closed pop-up is an active object at scale
    // 0, so both values are checked.
    EXPECT_TRUE(m.Active(popUp)) << popUp;
    EXPECT_EQ(m.Scale(popUp), 0) << popUp;
  }
  for (const char* panel : {"DummyPanel", "MainMenuPanel", "BoatPanel", "LevelsPanel"})
    EXPECT_EQ(m.Y("Canvas/MenuPannel/" + std::string(panel)), -3000) << panel;
  EXPECT_TRUE(m.Active("Canvas/CharacterAndCamera"));
  EXPECT_FALSE(m.Active("Canvas/BoatAndCamera"));
  for (int b = 1; b <= 3; ++b) EXPECT_FALSE(m.Obj("Canvas/BoatAndCamera/Boat" + std::to_string(b)).ActiveSelf());
  EXPECT_EQ(m.Obj("Canvas/CharacterAndCamera").GetComponent<engine::Image>()->PictureName(), "rescuer");
  EXPECT_EQ(m.Obj("Canvas/BoatAndCamera/Boat2").GetComponent<engine::Image>()->PictureName(), "boat2");

  for (int level = 1; level <= 15; ++level) {
    engine::GameObject& button = m.Obj(Level(level));
    EXPECT_EQ(button.GetComponent<engine::Button>()->Operation(), "OnLevelButtonClick " + std::to_string(level));
    // The buttons start locked, level 1 included; the menu unlocks them from the level data when
    // the levels panel is entered.
    EXPECT_FALSE(button.GetComponent<engine::Button>()->Interactable());
    EXPECT_TRUE(m.Active(Level(level) + "/Lock"));
    EXPECT_NE(button.Find("LevelStatusText"), nullptr);
  }
  // A button carries its operation as text, with the argument after a space. The argument tells
  // shared handlers apart: OnBackClicked gets 1 from the boats panel and 2 from the levels panel,
  // and OnExitYesNoClick gets 1 for yes and 0 for no.
  const std::pair<std::string, std::string> ops[] = {
      {kMain + "PlayButton", "OnMainMenuPlayButtonClicked"},
      {kBoat + "BackButton", "OnBackClicked 1"},
      {kLevels + "BackButton", "OnBackClicked 2"},
      {kBoat + "Deal/BuyButton", "OnBuyButtonYesClicked"},
      {kBoat + "Deal/BoatPlayButton", "OnBoatSelectionPlayClicked"},
      {"Canvas/QuitPopUp/Dialog/YesButton", "OnExitYesNoClick 1"},
      {"Canvas/QuitPopUp/Dialog/NoButton", "OnExitYesNoClick 0"},
      {kSettings + "SaveButton", "OnSaveSettingsButtonClick"},
      {kMain + "MoreGamesButton", "OnMoreFunButtonClicked"},
  };
  for (const auto& [path, op] : ops) EXPECT_EQ(m.Obj(path).GetComponent<engine::Button>()->Operation(), op);
}

TEST(MainMenuScene, PreviewsAreTintedOnlyWhileTheirPicturesAreMissing) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "pictures");
  // An empty but well-formed picture is enough, and boat 2 alone gets one. White leaves a
  // picture's colours as they are, so boat 2 must be white while boat 1 and the rescuer, which
  // have no file, keep a tint.
  std::ofstream(assets.Path() / "pictures" / "boat2.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
  game::RunSetup setup;
  setup.game.assetsDir = assets.Path().string();
  MenuFixture m(setup);
  m.Open();
  EXPECT_EQ(m.Obj("Canvas/BoatAndCamera/Boat2").GetComponent<engine::Image>()->GetColor(), engine::Color::White());
  EXPECT_NE(m.Obj("Canvas/BoatAndCamera/Boat1").GetComponent<engine::Image>()->GetColor(), engine::Color::White());
  EXPECT_NE(m.Obj("Canvas/CharacterAndCamera").GetComponent<engine::Image>()->GetColor(), engine::Color::White());
}

TEST(MainMenuScene, FirstStartShowsThePrivacyNoticeTheFirstBoatAndTheStoredSettings) {
  MenuFixture m;
  m.Open();
  EXPECT_FLOAT_EQ(m.Rt().GetClock().TimeScale(), 1.0f);
  EXPECT_TRUE(m.Active("Canvas/PrivacyPanel"));
  // The notice shown by the first start does not set the flag; opening it from its button does.
  // The back key goes by the flag, so it does not close this first notice.
  EXPECT_FALSE(m.View().IsPrivacyOn);
  // The path constants end in a slash so that a child's name can be appended. Dropping the last
  // character gives the path of the panel itself.
  EXPECT_EQ(m.Y(kMain.substr(0, kMain.size() - 1)), 0);
  EXPECT_EQ(m.View().CashTextMainMenu->GetText(), "0 xp");
  EXPECT_EQ(m.View().CashTextBoatPanel->GetText(), "0 xp");
  EXPECT_EQ(m.View().CashTextLevelsPanel->GetText(), "0 xp");
  EXPECT_TRUE(m.Obj("Canvas/BoatAndCamera/Boat1").ActiveSelf());
  EXPECT_EQ(m.Gm().SelectedVehicle->Id, 1);
  EXPECT_FLOAT_EQ(m.View().SpeedFillBar->FillAmount(), 0.6f);
  EXPECT_FLOAT_EQ(m.View().AcceleraionFillBar->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(m.View().HandlingFillBar->FillAmount(), 0.45f);
  EXPECT_TRUE(m.Active(kBoat + "Deal/OwnedText"));
  EXPECT_TRUE(m.Obj(kBoat + "Deal/BoatPlayButton").ActiveSelf());
  EXPECT_FALSE(m.Obj(kBoat + "Deal/BuyButton").ActiveSelf());
  // Empty store: both sliders at 0, the arrow buttons, "Medium" and quality 1.
  EXPECT_EQ(m.View().BgMusicVolume->Value(), 0);
  EXPECT_EQ(m.View().SoundVolume->Value(), 0);
  EXPECT_EQ(engine::GetMobileControlMode(), engine::MobileControlMode::ArrowButtons);
  EXPECT_TRUE(m.View().ArrowGlow.Get()->ActiveSelf());
  EXPECT_FALSE(m.View().SteeringGlow.Get()->ActiveSelf());
  EXPECT_EQ(m.View().GraphicsText->GetText(), "Medium");
  EXPECT_EQ(engine::GetPlatform().QualityLevel(), 1);
  EXPECT_TRUE(m.Active(kLevels + "HandPng")) << "the first visit of a launch shows the hint";
  // Cleared by the first visit, so a later return to the menu in the same launch does not show the
  // hand again.
  EXPECT_FALSE(m.Gm().IsGameFirstLoop);
}

// ---- the back key ----------------------------------------------------------------------

struct Flags {
  // A copy of the view's eight state flags that can be compared as a whole. unlockAll stands for
  // the no-cash message, and canQuit for the window in which a second back key quits.
  bool level = false, vehicle = false, settings = false, watchAd = false, unlockAll = false, privacy = false,
       quit = false, canQuit = false;
  bool operator==(const Flags&) const = default;
};

// The values are matched to the fields by position. They are all bool, so a changed order in
// either place would still compile and mix up the states.
Flags Read(const game::MainView& v) {
  return {v.IsLevelSelectionOn, v.IsVehicleSelectionOn, v.IsSettingsOn, v.IsWatchAdOn,
          v.IsUnlockAllOn,      v.IsPrivacyOn,          v.IsQuitOn,     v.CanQuitGame};
}

// Into the state through the menu's own calls, each showing what it records.
void Enter(game::MainView& v, const Flags& f) {
  using game::MenuOverlay;
  // Boats come before levels, as a player gets there, so that the levels panel is the current one
  // when both flags are set. Going to the levels does not set the boats flag by itself, which lets
  // a row have the levels flag alone.
  if (f.vehicle) v.GoTo(game::MenuPanel::Boats);
  if (f.level) v.GoTo(game::MenuPanel::Levels);
  if (f.settings) v.OpenPopUp(MenuOverlay::Settings);
  if (f.watchAd) v.OpenPopUp(MenuOverlay::WatchAd);
  if (f.unlockAll) v.OpenPopUp(MenuOverlay::NoCash);
  if (f.quit) v.OpenPopUp(MenuOverlay::Quit);
  if (f.privacy) v.ShowPrivacy(true);
  if (f.canQuit) v.OpenPopUp(MenuOverlay::PressAgain);
}

// The outcomes a back key can have; each row of the table below names exactly one.
enum class Action { CloseSettings, CloseWatchAd, CloseNoCash, ToBoats, ToMainMenu, ClosePrivacy, CloseQuit, Quit, PressAgain };

// The state's text is used for the trace, the flags set up the menu, and the action selects both
// the expected flags and the checks on the screen.
struct BackCase {
  const char* state;
  Flags flags;
  Action action;
};

// Each row a state and the one thing the back key does in it.
const BackCase kBackCases[] = {
    {"levels, settings over the free-cash prompt", {.level = true, .vehicle = true, .settings = true, .watchAd = true}, Action::CloseSettings},
    {"levels, free-cash prompt", {.level = true, .vehicle = true, .watchAd = true}, Action::CloseWatchAd},
    {"levels ignore the no-cash message", {.level = true, .vehicle = true, .unlockAll = true}, Action::ToBoats},
    {"levels ignore the quit confirmation", {.level = true, .quit = true}, Action::ToBoats},
    {"levels", {.level = true, .vehicle = true}, Action::ToBoats},
    {"boats, settings over everything", {.vehicle = true, .settings = true, .watchAd = true, .unlockAll = true}, Action::CloseSettings},
    {"boats, prompt over the no-cash message", {.vehicle = true, .watchAd = true, .unlockAll = true}, Action::CloseWatchAd},
    {"boats, no-cash message", {.vehicle = true, .unlockAll = true}, Action::CloseNoCash},
    {"boats ignore the press-again window", {.vehicle = true, .canQuit = true}, Action::ToMainMenu},
    {"boats", {.vehicle = true}, Action::ToMainMenu},
    {"privacy notice from its button, settings too", {.settings = true, .privacy = true}, Action::ClosePrivacy},
    {"settings over the prompt and the quit confirmation", {.settings = true, .watchAd = true, .quit = true}, Action::CloseSettings},
    {"prompt over the quit confirmation", {.watchAd = true, .quit = true}, Action::CloseWatchAd},
    {"quit confirmation in the press-again window", {.quit = true, .canQuit = true}, Action::CloseQuit},
    {"press-again window", {.canQuit = true}, Action::Quit},
    {"nothing open", {}, Action::PressAgain},
};

// Gives the flags expected after an action. Going to the boats sets the vehicle flag as well as
// clearing the level flag, so levels with a quit confirmation and no vehicle flag becomes boats
// with the confirmation still open. Quitting changes no flag.
Flags After(Flags f, Action a) {
  switch (a) {
    case Action::CloseSettings: f.settings = false; break;
    case Action::CloseWatchAd: f.watchAd = false; break;
    case Action::CloseNoCash: f.unlockAll = false; break;
    case Action::ToBoats: f.level = false, f.vehicle = true; break;
    case Action::ToMainMenu: f.vehicle = false; break;
    case Action::ClosePrivacy: f.privacy = false; break;
    case Action::CloseQuit: f.quit = false; break;
    case Action::Quit: break;
    case Action::PressAgain: f.canQuit = true; break;
  }
  return f;
}

// Each row starts a fresh menu, since the flags, the open pop-ups and a quit request would
// otherwise carry over into the next one.
TEST(MainViewBackKey, TakesTheFirstActionThatAppliesAndOnlyThatOne) {
  for (const BackCase& c : kBackCases) {
    SCOPED_TRACE(c.state);
    MenuFixture m;
    m.Open();
    game::MainView& v = m.View();
    Enter(v, c.flags);
    // Confirms that the menu's own calls produced the row's state; without it a failed setup would
    // look like a wrong back key.
    ASSERT_EQ(Read(v), c.flags);
    // Long enough for slides and pop-ups to finish, and well inside the three seconds in which the
    // press-again rows must still be able to quit.
    m.Seconds(0.6);
    v.BgMusicVolume->SetValue(-30);  // an unsaved move, which closing the settings reverts
    const std::size_t clicks = m.H().EventsOf("sound").size();

    m.Back();
    EXPECT_EQ(Read(v), After(c.flags, c.action));
    // Going back a panel is OnBackClicked, which clicks too.
    const bool slides = c.action == Action::ToBoats || c.action == Action::ToMainMenu;
    // The key itself clicks once. For a step back a panel the handler adds its own click, so two
    // are expected there.
    EXPECT_EQ(m.H().EventsOf("sound").size(), clicks + (slides ? 2 : 1));
    EXPECT_EQ(m.Rt().QuitRequested(), c.action == Action::Quit);
    m.Seconds(0.6);
    switch (c.action) {
      case Action::CloseSettings: {
        EXPECT_EQ(m.Scale("Canvas/SettingsPanel"), 0);
        engine::Json state;
        game::SoundManager::Instance->Describe(state);
        // The store is empty, which means volume 0. Reading 0 from the sound manager and not -30
        // shows that closing the settings undid the slider's move in the sound too.
        EXPECT_EQ(state["sound"]["levels"]["musicVolume"], 0.0) << "the stored volume is back";
        break;
      }
      case Action::CloseWatchAd: EXPECT_EQ(m.Scale("Canvas/WatchAdPopUp"), 0); break;
      case Action::CloseNoCash: EXPECT_EQ(m.Scale("Canvas/NoCashAvailableMsg"), 0); break;
      case Action::ToBoats: EXPECT_EQ(m.Y(kBoat.substr(0, kBoat.size() - 1)), 0); break;
      case Action::ToMainMenu: EXPECT_EQ(m.Y(kMain.substr(0, kMain.size() - 1)), 0); break;
      case Action::ClosePrivacy: EXPECT_FALSE(m.Active("Canvas/PrivacyPanel")); break;
      case Action::CloseQuit: EXPECT_EQ(m.Scale("Canvas/QuitPopUp"), 0); break;
      case Action::Quit: break;
      // A fully opened pop-up rests at scale 1.01, not 1; the same value marks an open pop-up in
      // the other tests.
      case Action::PressAgain: EXPECT_FLOAT_EQ(m.Scale("Canvas/PressAgainMsg"), 1.01f); break;
    }
    // Pop-ups the action did not close stay open.
    if (c.flags.watchAd && c.action != Action::CloseWatchAd) {
      EXPECT_FLOAT_EQ(m.Scale("Canvas/WatchAdPopUp"), 1.01f);
    }
    if (c.flags.unlockAll && c.action != Action::CloseNoCash) {
      EXPECT_FLOAT_EQ(m.Scale("Canvas/NoCashAvailableMsg"), 1.01f);
    }
  }
}

// The two delays lie a tenth of a second on either side of the three-second limit: 2.9 must quit,
// while 3.1 must count as a first press again.
TEST(MainViewBackKey, ASecondPressWithinThreeSecondsQuitsLaterOneOpensANewWindow) {
  for (const double second : {2.9, 3.1}) {
    SCOPED_TRACE(second);
    MenuFixture m;
    m.Open();
    m.View().OnAcceptClick();
    m.Back();
    // Taken after the first press has been handled, so the delay is measured from the moment the
    // window is already open.
    const double first = m.Now();
    EXPECT_TRUE(m.View().CanQuitGame);
    while (m.Now() - first < second - 1e-9) m.Frame();
    ASSERT_FALSE(m.Rt().QuitRequested());
    m.Back();
    if (second < 3) {
      EXPECT_TRUE(m.Rt().QuitRequested());
      const std::vector<std::string> logs = m.H().LogTexts();
      EXPECT_NE(std::find(logs.begin(), logs.end(), "Quittttting"), logs.end());
    } else {
      EXPECT_FALSE(m.Rt().QuitRequested());
      EXPECT_TRUE(m.View().CanQuitGame) << "a new window";
      m.Seconds(0.35);
      EXPECT_FLOAT_EQ(m.Scale("Canvas/PressAgainMsg"), 1.01f);
    }
  }
}

// Beneath a full-screen ad nothing of the menu can be seen: the ad takes the
// back key, so no press-again message opens unseen and no second press quits
// the game before the video has paid. The More Games window is closed by it.
TEST(MainViewBackKey, UnderAFullScreenAdOrTheMoreGamesWindowItNeverQuits) {
  {
    SCOPED_TRACE("free-cash video");
    MenuFixture m;
    m.Open();
    m.View().OnAcceptClick();
    ASSERT_TRUE(m.Press(kMain + "FreeCashButton"));
    // The pop-up takes 0.3 s to grow, and its button is pressed once it has its full size.
    m.Seconds(0.35);
    ASSERT_TRUE(m.Press("Canvas/WatchAdPopUp/Dialog/WatchAdButton"));
    m.Frames(2);
    const std::size_t clicks = m.H().EventsOf("sound").size();
    // Three presses half a second apart would all fall into one press-again window. If the menu
    // saw them, the second would already ask to quit.
    for (int press = 0; press < 3; ++press) {
      m.Back();
      m.Seconds(0.5);
    }
    EXPECT_FALSE(m.Rt().QuitRequested());
    EXPECT_FALSE(m.View().CanQuitGame);
    EXPECT_EQ(m.H().EventsOf("sound").size(), clicks) << "the ad took the key, the menu did not click";
    // Counts frames so that a reward that does not come ends the loop after about 30 s; the check
    // below then fails with the cash still at 0.
    int frames = 0;
    while (m.Gm().Currency == 0 && frames++ < 60 * 30) m.Frame();
    EXPECT_EQ(m.Gm().Currency, 100) << "the reward arrives";
    m.Back();
    EXPECT_TRUE(m.View().CanQuitGame) << "with the ad gone the menu answers again";
  }
  {
    SCOPED_TRACE("More Games window");
    MenuFixture m;
    m.Open();
    m.View().OnAcceptClick();
    // Opens the press-again window first, so the next back key would quit if it reached the menu.
    // No time is run in between, which keeps the window open.
    m.Back();
    ASSERT_TRUE(m.View().CanQuitGame);
    // The button can be pressed although the press-again message is open, so that message does not
    // cover the controls of the menu.
    ASSERT_TRUE(m.Press(kMain + "MoreGamesButton"));
    ASSERT_TRUE(m.Active("Canvas/PromoWindow"));
    m.Back();
    EXPECT_FALSE(m.Rt().QuitRequested()) << "the press-again message lay beneath the window";
    EXPECT_FALSE(m.Active("Canvas/PromoWindow"));
    EXPECT_TRUE(m.View().CanQuitGame);
  }
}

TEST(MainViewBackKey, FirstRunNoticeStaysWhileTheBackKeyRunsTheQuitSequence) {
  MenuFixture m;
  m.Open();
  m.Back();
  // The first-run notice leaves the privacy flag clear, so the key passes it by and opens the
  // press-again window. The second press, 0.4 s later, quits with the notice still unaccepted and
  // nothing stored for it.
  EXPECT_TRUE(m.View().CanQuitGame);
  EXPECT_TRUE(m.Active("Canvas/PrivacyPanel"));
  m.Seconds(0.4);
  m.Back();
  EXPECT_TRUE(m.Rt().QuitRequested());
  EXPECT_EQ(m.PrefInt("Privacy", 0), 0);
}

// The model names what is on top; its object holds the controls a player can
// press now, which the hit test agrees with.
TEST(MenuPanelModel, NamesThePanelAndTheTopOverlayAsTheyOpenAndClose) {
  MenuFixture m;
  m.Open();
  game::MainView& v = m.View();
  // One step of a single session: a step starts from what the one before it left, so their order
  // matters.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* panel;
    const char* top;  // null: only the panel shows
    // The object that holds the usable controls, which need not be the overlay on top. With the
    // press-again message on top it is still the main menu panel, because the message takes no
    // presses.
    std::string topObject;
    std::string pressable;  // empty: nothing checked
  };
  // An ASSERT inside one of these functions leaves that function alone; the checks of the step
  // still run and report the state it ended in.
  const Step steps[] = {
      {"the first-run notice", [] {}, "main menu", "privacy", "Canvas/PrivacyPanel", ""},
      {"accepted", [&] { ASSERT_TRUE(m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton")); }, "main menu", nullptr,
       "Canvas/MenuPannel/MainMenuPanel", kMain + "PlayButton"},
      {"to the boats", [&] { ASSERT_TRUE(m.Press(kMain + "PlayButton")); }, "boats", nullptr,
       "Canvas/MenuPannel/BoatPanel", ""},
      {"no cash for boat 2", [&] {
         // With an empty store there is no cash, so trying to buy the locked second boat opens the
         // message.
         ASSERT_TRUE(m.Press(kBoat + "NextButton"));
         ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));
       }, "boats", "no cash", "Canvas/NoCashAvailableMsg", ""},
      {"back closes it", [&] { m.Back(); }, "boats", nullptr, "Canvas/MenuPannel/BoatPanel",
       kBoat + "NextButton"},
      {"back to the main menu, back again", [&] {
         // The first key slides back to the main menu. The wait lets the slide finish, and the
         // second key then acts on the main menu and opens the press-again window.
         m.Back();
         m.Seconds(0.6);
         m.Back();
       }, "main menu", "press again", "Canvas/MenuPannel/MainMenuPanel", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    m.Seconds(0.6);
    EXPECT_EQ(game::MenuPanelName(v.Panels().Current()), std::string(step.panel));
    const auto top = v.Panels().Top();
    // No overlay is written as a dash on both sides, so that a missing one and a wrong one both
    // show up as readable text.
    EXPECT_EQ(top ? std::string(game::MenuOverlayName(*top)) : std::string("-"), step.top ? step.top : "-");
    EXPECT_EQ(v.Panels().TopObject(), &m.Obj(step.topObject));
    if (!step.pressable.empty()) {
      EXPECT_TRUE(m.Pressable(step.pressable));
    }
    engine::Json state;
    v.Describe(state);
    EXPECT_EQ(state["menu"]["panel"], step.panel);
  }
}

TEST(MainViewQuit, ConfirmationAndPrivacyControls) {
  MenuFixture m;
  m.Open();
  ASSERT_TRUE(m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton"));
  // From its button the notice sets its flag; accepted, the next back key acts
  // on the main menu again.
  ASSERT_TRUE(m.Press(kMain + "PrivacyButton"));
  EXPECT_TRUE(m.View().IsPrivacyOn);
  EXPECT_TRUE(m.Active("Canvas/PrivacyPanel"));
  ASSERT_TRUE(m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton"));
  EXPECT_FALSE(m.View().IsPrivacyOn);
  m.Back();
  EXPECT_TRUE(m.View().CanQuitGame);
  // Longer than the three-second window, so the press-again state has run out before the quit
  // confirmation is tried.
  m.Seconds(3.2);

  const std::size_t clicks = m.H().EventsOf("sound").size();
  ASSERT_TRUE(m.Press(kMain + "ExitButton"));
  EXPECT_EQ(m.H().EventsOf("sound").size(), clicks) << "the exit control plays no click";
  EXPECT_TRUE(m.View().IsQuitOn);
  m.Seconds(0.35);
  EXPECT_FALSE(m.Pressable(kMain + "PlayButton")) << "the confirmation covers the menu";
  ASSERT_TRUE(m.Press("Canvas/QuitPopUp/Dialog/NoButton"));
  EXPECT_FALSE(m.View().IsQuitOn);
  m.Seconds(0.35);
  EXPECT_EQ(m.Scale("Canvas/QuitPopUp"), 0);
  // None of these is a value the handlers know. Both calls click once for each of the three
  // values, which makes the six clicks added to the one from the No button.
  for (int odd : {-1, 3, 7}) {
    m.View().OnBackClicked(odd);
    m.View().OnExitYesNoClick(odd);
  }
  EXPECT_EQ(m.H().EventsOf("sound").size(), clicks + 1 + 6) << "odd arguments only click";
  EXPECT_FALSE(m.View().IsQuitOn);
  EXPECT_FALSE(m.Rt().QuitRequested());
  m.View().CheckForHomeCross();
  const auto logs = m.H().LogTexts();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "pos is =0"), logs.end());

  // Argument 0 opens the confirmation, just as the exit button does; 1 and 2 go back from the
  // boats and the levels.
  m.View().OnBackClicked(0);
  EXPECT_TRUE(m.View().IsQuitOn);
  m.Seconds(0.35);
  ASSERT_TRUE(m.Press("Canvas/QuitPopUp/Dialog/YesButton"));
  EXPECT_TRUE(m.Rt().QuitRequested());
}

// ---- navigation -------------------------------------------------------------------------

TEST(MainViewNavigation, PlayBoatsLevelsAndBackWithThePreviewsFollowing) {
  // The accepted notice, the two slides forward and the two back are one session, so a failed
  // press early on stops the test.
  MenuFixture m;
  m.Open();
  // Press goes through the hit test, so a covered control cannot be used; accepting the notice is
  // what uncovers it.
  ASSERT_FALSE(m.Pressable(kMain + "PlayButton")) << "the notice covers the menu";
  ASSERT_TRUE(m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton"));
  EXPECT_EQ(m.PrefInt("Privacy", 0), 1);
  ASSERT_TRUE(m.Press(kMain + "PlayButton"));
  EXPECT_TRUE(m.View().IsVehicleSelectionOn);
  // 0.45 s is just before the preview switches and the further 0.1 s takes it to 0.55, just after,
  // which pins the switch at 0.5 s from both sides.
  m.Seconds(0.45);
  EXPECT_TRUE(m.Active("Canvas/CharacterAndCamera")) << "switched 0.5 s after the slide starts";
  m.Seconds(0.1);
  EXPECT_FALSE(m.Active("Canvas/CharacterAndCamera"));
  EXPECT_TRUE(m.Active("Canvas/BoatAndCamera/Boat1"));
  EXPECT_EQ(m.Y("Canvas/MenuPannel/BoatPanel"), 0);
  EXPECT_EQ(m.Y("Canvas/MenuPannel/MainMenuPanel"), -3000);

  ASSERT_TRUE(m.Press(kBoat + "Deal/BoatPlayButton"));
  EXPECT_TRUE(m.View().IsLevelSelectionOn);
  // The vehicle flag stays set beneath the levels, so after one step back the menu is still in the
  // boat selection.
  EXPECT_TRUE(m.View().IsVehicleSelectionOn);
  m.Seconds(0.6);
  EXPECT_EQ(m.Y("Canvas/MenuPannel/LevelsPanel"), 0);
  // First launch: only level 1, "New", glowing, selected, described.
  EXPECT_EQ(m.TextOf(Level(1) + "/LevelStatusText"), "New");
  EXPECT_TRUE(m.Active(Level(1) + "/Glow"));
  EXPECT_FALSE(m.Active(Level(1) + "/Lock"));
  EXPECT_EQ(m.Gm().SelectedLevel->Id, 1);
  EXPECT_EQ(m.View().LevelsDescriptionText->GetText(), m.Gm().LevelsDataList[0]->Description);
  for (int level = 2; level <= 15; ++level) {
    EXPECT_TRUE(m.Active(Level(level) + "/Lock"));
    // Calls the button directly and not through the hit test, so the refusal comes from the button
    // being locked and not from something covering it.
    EXPECT_FALSE(m.Obj(Level(level)).GetComponent<engine::Button>()->Press()) << "locked levels cannot be pressed";
  }
  // The shake is an animation of the scale, so a scale other than one shows that it is running.
  EXPECT_NE(m.Obj(Level(1)).GetTransform().LocalScale(), engine::Vec3::One()) << "the pre-selected level shakes";

  m.Back();
  EXPECT_FALSE(m.View().IsLevelSelectionOn);
  EXPECT_TRUE(m.View().IsVehicleSelectionOn);
  m.Seconds(0.6);
  EXPECT_EQ(m.Y("Canvas/MenuPannel/BoatPanel"), 0);
  m.Back();
  m.Seconds(0.45);
  EXPECT_TRUE(m.Active("Canvas/BoatAndCamera"));
  m.Seconds(0.1);
  EXPECT_TRUE(m.Active("Canvas/CharacterAndCamera"));
  EXPECT_FALSE(m.Active("Canvas/BoatAndCamera"));
  EXPECT_EQ(m.Y("Canvas/MenuPannel/MainMenuPanel"), 0);
}

TEST(MainViewNavigation, SlidesSnapToWholeUnitsAndPopUpsGrowInPointThreeSeconds) {
  MenuFixture m;
  m.Open();
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  const double start = m.Now();
  // Samples the slide on each frame while it is under way, because a check at its end would see
  // the resting value and miss a fraction in between.
  while (m.Now() - start < 0.44) {
    m.Frame();
    for (const char* panel : {"BoatPanel", "MainMenuPanel"}) {
      const float y = m.Y("Canvas/MenuPannel/" + std::string(panel));
      EXPECT_EQ(y, std::round(y)) << panel;
    }
  }
  m.View().OnFreeCashClicked();
  // At 60 frames a second 0.3 s is 18 frames: after 17 the pop-up must still be growing, and one
  // more must bring it to its full size.
  m.Frames(17);
  EXPECT_NE(m.Scale("Canvas/WatchAdPopUp"), 1.01f);
  m.Frames(1);
  EXPECT_FLOAT_EQ(m.Scale("Canvas/WatchAdPopUp"), 1.01f);
}

TEST(MainViewNavigation, NextLevelChoiceOpensOnTheLevelsWithTheBoatBoughtLast) {
  MenuFixture m;
  m.Open();
  game::GameManager& gm = m.Gm();
  gm.LevelsDataList[1]->IsLocked = false;
  gm.VehiclesDataList[2]->IsLocked = false;
  // A zero-based index, so 2 names the third boat. The boat just played is set to the first one,
  // to show that the boat bought last is preferred on return.
  gm.UpdatedVehicleIndex = 2;
  gm.SelectedVehicle = gm.VehiclesDataList[0];  // played with the first boat
  gm.IsNextLevelCicked = true;
  // Loads the menu again within the same launch. The manager and its data outlive the load, which
  // is how the request to open on the levels gets across.
  m.Rt().GetScenes().Load(game::SceneNames::MAIN_MENU);
  m.Frames(2);
  // The request is used up when the menu opens, so the next ordinary visit starts on the main
  // menu.
  EXPECT_FALSE(gm.IsNextLevelCicked);
  EXPECT_TRUE(m.View().IsLevelSelectionOn);
  EXPECT_TRUE(m.Active("Canvas/BoatAndCamera/Boat3"));
  EXPECT_EQ(gm.SelectedVehicle->Id, 3);
  // Level 2 is the highest unlocked one, so it is selected and marked new, and level 1 before it
  // counts as completed.
  EXPECT_EQ(gm.SelectedLevel->Id, 2);
  EXPECT_EQ(m.TextOf(Level(1) + "/LevelStatusText"), "Completed");
  EXPECT_EQ(m.TextOf(Level(2) + "/LevelStatusText"), "New");
  EXPECT_FALSE(m.Active(kLevels + "HandPng")) << "the hint is for the first visit of a launch";
  const double start = m.Now();
  while (m.Y("Canvas/MenuPannel/LevelsPanel") == -3000 && m.Now() - start < 1) m.Frame();
  // The slide starts 0.1 s in and moves from the next frame.
  EXPECT_NEAR(m.Now() - start, 0.1 + 1.0 / 60, 1.0 / 60 + 1e-9);
  m.Seconds(0.6);
  EXPECT_EQ(m.Y("Canvas/MenuPannel/LevelsPanel"), 0);
  m.View().OnAcceptClick();
  // This visit opened on the levels without passing the boats, yet one step back must lead to the
  // boats.
  m.Back();
  m.Seconds(0.6);
  EXPECT_EQ(m.Y("Canvas/MenuPannel/BoatPanel"), 0);
  EXPECT_TRUE(m.Active(kBoat + "Deal/OwnedText")) << "boat 3 is shown there";
}

TEST(MainViewLevels, PickingALevelMovesTheGlowAndEnteringAgainResetsTheChoice) {
  MenuFixture m;
  m.Open();
  // Unlocks levels 1 to 4. The highest unlocked is then the new one and those below it count as
  // completed; its index is 3 because the list counts from zero.
  for (int i = 0; i < 4; ++i) m.Gm().LevelsDataList[std::size_t(i)]->IsLocked = false;
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kBoat + "Deal/BoatPlayButton"));
  m.Seconds(0.6);
  for (int level = 1; level <= 3; ++level) EXPECT_EQ(m.TextOf(Level(level) + "/LevelStatusText"), "Completed");
  EXPECT_EQ(m.TextOf(Level(4) + "/LevelStatusText"), "New");
  EXPECT_EQ(m.View().MaxLevelUnlockedIndex, 3);
  // A touch on the list's margin, between no buttons, only puts the hint away.
  EXPECT_TRUE(m.Active(kLevels + "HandPng"));
  // An offset from the middle of the list that lands on its margin. The next line proves that the
  // list's own button is hit there and not a level, so the click below tests what it means to
  // test.
  const engine::Vec2 margin = engine::CanvasCenter(m.Obj(kLevels + "LevelsList")) + engine::Vec2{-440, 225};
  ASSERT_EQ(engine::HitTest(margin).button, m.Obj(kLevels + "LevelsList").GetComponent<engine::Button>());
  EXPECT_TRUE(engine::ClickAt(margin));
  EXPECT_FALSE(m.Active(kLevels + "HandPng"));
  EXPECT_EQ(m.Gm().SelectedLevel->Id, 4);
  // The hint was put away by the touch above, so it is switched on again to show that choosing a
  // level hides it too.
  game::SetActive(m.View().HandPng, true);
  ASSERT_TRUE(m.Press(Level(2)));
  EXPECT_EQ(m.Gm().SelectedLevel->Id, 2);
  EXPECT_FALSE(m.Active(kLevels + "HandPng"));
  for (int level = 1; level <= 15; ++level) EXPECT_EQ(m.Active(Level(level) + "/Glow"), level == 2) << level;
  EXPECT_EQ(m.View().LevelsDescriptionText->GetText(), m.Gm().LevelsDataList[1]->Description);
  // The shake belongs to the level that was pre-selected on entry; choosing another moves the glow
  // and leaves the shake where it is.
  EXPECT_NE(m.Obj(Level(4)).GetTransform().LocalScale(), engine::Vec3::One()) << "the shake stays";
  m.Back();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kBoat + "Deal/BoatPlayButton"));
  // Entering the levels again selects the highest unlocked level once more, so the earlier choice
  // of level 2 does not survive a step back.
  EXPECT_EQ(m.Gm().SelectedLevel->Id, 4);
  for (int level = 1; level <= 15; ++level) EXPECT_EQ(m.Active(Level(level) + "/Glow"), level == 4) << level;
}

TEST(MainViewLevels, PlayShowsTheLoadingPanelHidesTheBannerAndLoadsAfterPointEight) {
  game::RunSetup phone;
  phone.platform = engine::PlatformKind::Android;  // where banners exist
  MenuFixture m(phone);
  m.Open();
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  m.View().OnBoatSelectionPlayClicked();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kLevels + "LevelSelectionPlayButton"));
  // Pressing runs one frame, so the moment of the press lies one frame before the present time.
  const double pressed = m.Now() - 1.0 / 60;
  EXPECT_TRUE(m.Active("Canvas/LoadingPanel"));
  // None shows in the menu, so the ad manager says so.
  const auto logs = m.H().LogTexts();
  EXPECT_NE(std::find(logs.begin(), logs.end(), "[HMS] Banner is not shown but you are calling HideBAnnerAd function"),
            logs.end());
  while (m.InMenu() && m.Now() - pressed < 2) m.Frame();
  // Taken from the scene event, which carries the exact game time of the load; the waiting loop
  // would give just the time at which it noticed.
  double loaded = -1;
  for (auto& e : m.H().EventsOf("scene"))
    if (e["name"] == "GamePlay") loaded = e["game"];
  EXPECT_NEAR(loaded - pressed, 0.8, 1.0 / 60 + 1e-9);
}

// ---- boats ------------------------------------------------------------------------------

TEST(MainViewBoats, CarouselWrapsBothWaysAndFollowsTheCatalogue) {
  MenuFixture m;
  m.Open();
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  // Starting at boat 1, three presses visit 2 and 3 and wrap round to 1. The press on the previous
  // button after the loop then wraps the other way, from 1 to 3.
  const int next[] = {2, 3, 1};
  for (int expected : next) {
    ASSERT_TRUE(m.Press(kBoat + "NextButton"));
    EXPECT_EQ(m.Gm().SelectedVehicle->Id, expected);
    for (int b = 1; b <= 3; ++b)
      EXPECT_EQ(m.Active("Canvas/BoatAndCamera/Boat" + std::to_string(b)), b == expected);
    EXPECT_FLOAT_EQ(m.View().SpeedFillBar->FillAmount(), m.Gm().SelectedVehicle->Speed);
    // Boat 1 is the one owned from the start, so it offers the play button and the other two offer
    // the buy button. Exactly one of the two shows for a boat.
    EXPECT_EQ(m.Obj(kBoat + "Deal/BuyButton").ActiveSelf(), expected != 1);
    EXPECT_EQ(m.Obj(kBoat + "Deal/BoatPlayButton").ActiveSelf(), expected == 1);
  }
  ASSERT_TRUE(m.Press(kBoat + "PreviousButton"));
  EXPECT_EQ(m.Gm().SelectedVehicle->Id, 3);
  EXPECT_EQ(m.View().VehiclePriceText->GetText(), "5000 xp");
  EXPECT_TRUE(m.Active(kBoat + "Deal/PriceObject"));
  EXPECT_FALSE(m.Active(kBoat + "Deal/OwnedText"));
}

// The cash before the purchase and whether it is enough. The boat costs 3000, so the two cases lie
// at the limit: one short, and exact.
struct PurchaseCase {
  int cash;
  bool bought;
};

TEST(MainViewBoats, BuyingTheSecondBoatNeedsItsFullPriceAndStoresEverythingBeforeTheNotice) {
  for (const PurchaseCase c : {PurchaseCase{2999, false}, PurchaseCase{3000, true}}) {
    SCOPED_TRACE(c.cash);
    MenuFixture m;
    m.Open();
    m.Gm().Currency = c.cash;
    m.View().OnAcceptClick();
    m.View().OnMainMenuPlayButtonClicked();
    m.Seconds(0.6);
    ASSERT_TRUE(m.Press(kBoat + "NextButton"));
    // Remembers how many events there are, so that the stores and flushes counted below belong to
    // the purchase alone.
    const std::size_t before = m.H().Events().size();
    ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));
    std::vector<std::string> stored;
    std::size_t flushes = 0;
    for (std::size_t i = before; i < m.H().Events().size(); ++i) {
      const engine::Json& e = m.H().Events()[i];
      if (e["type"] == "pref_set") stored.push_back(e["key"]);
      if (e["type"] == "pref_flush") ++flushes;
    }
    if (!c.bought) {
      EXPECT_TRUE(stored.empty());
      EXPECT_TRUE(m.View().IsUnlockAllOn);
      m.Seconds(0.35);
      EXPECT_FLOAT_EQ(m.Scale("Canvas/NoCashAvailableMsg"), 1.01f);
      EXPECT_EQ(m.Gm().Currency, 2999);
      EXPECT_TRUE(m.Gm().VehiclesDataList[1]->IsLocked);
      // The default is 1, so a missing key reads as locked too; after a purchase the same read
      // must give a stored 0.
      EXPECT_EQ(m.PrefInt("Boat2_isLocked", 1), 1);
      EXPECT_FALSE(m.Pressable(kBoat + "NextButton")) << "the message covers the panel";
      continue;
    }
    // The order is part of the check, as is the absence of further keys. A single flush after them
    // keeps cash, unlock and selection from being written apart.
    EXPECT_EQ(stored, (std::vector<std::string>{"Boat2_isLocked", "_UpdatedVehicle", "FreeCash"}));
    EXPECT_EQ(flushes, 1u) << "cash, unlock and selection in one flush";
    EXPECT_EQ(m.Gm().Currency, 0);
    EXPECT_EQ(m.PrefInt("Boat2_isLocked", 1), 0);
    // The stored selection is an index from zero, so 1 means the second boat.
    EXPECT_EQ(m.PrefInt("_UpdatedVehicle", 0), 1);
    EXPECT_EQ(m.PrefInt("FreeCash", -1), 0);
    EXPECT_EQ(m.View().CashTextBoatPanel->GetText(), "0 xp");
    // The notice grows to scale 0.5. Right after the press it is still smaller, at a moment when
    // the values have already been stored.
    EXPECT_LT(m.Scale(kBoat + "NewVehicleUnlockedMsg"), 0.5f) << "the notice comes after the store";
    EXPECT_TRUE(m.Obj(kBoat + "Deal/BoatPlayButton").ActiveSelf());
    EXPECT_FALSE(m.Obj(kBoat + "Deal/BuyButton").ActiveSelf());
    EXPECT_TRUE(m.Active(kBoat + "Deal/OwnedText"));
    m.Seconds(0.5);
    EXPECT_FLOAT_EQ(m.Scale(kBoat + "NewVehicleUnlockedMsg"), 0.5f);
    // 1.85 s after the purchase the notice still stands at full size, and the next half second
    // takes it to 2.35 s, by when it has shrunk away.
    m.Seconds(1.35);
    EXPECT_FLOAT_EQ(m.Scale(kBoat + "NewVehicleUnlockedMsg"), 0.5f);
    m.Seconds(0.5);
    EXPECT_EQ(m.Scale(kBoat + "NewVehicleUnlockedMsg"), 0);
  }
}

// Once the no-cash message is no longer shown its flag is clear: closed by its
// OK, or shrunk by the notification of a purchase made just before it; the
// next back key then acts on the boat panel.
TEST(MainViewBoats, TheNoCashMessageLeavesNoFlagOnceItIsGone) {
  {
    SCOPED_TRACE("closed by its OK");
    MenuFixture m;
    m.Open();
    m.View().OnAcceptClick();
    m.View().OnMainMenuPlayButtonClicked();
    m.Seconds(0.6);
    ASSERT_TRUE(m.Press(kBoat + "NextButton"));
    ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));
    m.Seconds(0.35);
    ASSERT_TRUE(m.Press("Canvas/NoCashAvailableMsg/Dialog/OkButton"));
    EXPECT_FALSE(m.View().IsUnlockAllOn);
    m.Seconds(0.35);
    m.Back();
    EXPECT_FALSE(m.View().IsVehicleSelectionOn) << "the back key returns to the main menu";
  }
  {
    SCOPED_TRACE("shrunk by a purchase's notification");
    MenuFixture m;
    m.Open();
    BuyTheSecondBoat(m);
    // Less than the life of the first purchase's notice, so the no-cash message opens while that
    // notice is still running.
    m.Seconds(0.6);
    ASSERT_TRUE(m.Press(kBoat + "NextButton"));
    ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));  // boat 3, no cash left
    ASSERT_TRUE(m.View().IsUnlockAllOn);
    // Adds up to more than 2.6 s since the purchase, so the notice has ended and has taken the
    // message with it. The flag must be clear as well, or the next back key would be spent on a
    // message nobody sees.
    m.Seconds(2.0);
    EXPECT_EQ(m.Scale("Canvas/NoCashAvailableMsg"), 0) << "the notice's end shrinks it";
    EXPECT_FALSE(m.View().IsUnlockAllOn);
    m.Back();
    EXPECT_FALSE(m.View().IsVehicleSelectionOn);
  }
}

TEST(MainViewBoats, AStoredBoatIndexThatNamesNoBoatShowsTheFirstWithAWarning) {
  testing_support::TempDir data;
  {
    // Writes the store before the game starts. The block ends the preferences before the fixture
    // opens the same folder.
    engine::EventBus bus;
    engine::Log log(bus);
    auto prefs = engine::Preferences::Open(data.Path() / "prefs.sqlite3", log, nullptr);
    // The catalogue has three boats, so the valid indexes are 0 to 2.
    prefs->SetInt("_UpdatedVehicle", 7);
    prefs->Flush();
  }
  MenuFixture m({}, data.Path());
  m.Open();
  EXPECT_EQ(m.View().SelectedVehicleIndex, 0);
  EXPECT_EQ(m.Gm().SelectedVehicle->Id, 1);
  EXPECT_TRUE(m.Obj("Canvas/BoatAndCamera/Boat1").ActiveSelf());
  bool warned = false;
  for (auto& e : m.H().EventsOf("log"))
    warned = warned || (e["level"] == "warning" && std::string(e["text"]).find("boat index 7") != std::string::npos);
  EXPECT_TRUE(warned);
}

TEST(GameManagerCash, NeverWrapsAtTheIntLimits) {
  MenuFixture m;
  m.Frames(2);
  game::GameManager& gm = m.Gm();
  // Adding 100 would pass the largest int by 50. Signed overflow is undefined in C++, so the sum
  // must be limited before it is stored in an int.
  gm.Currency = std::numeric_limits<int>::max() - 50;
  gm.UpdateCurrencyStatus(100);
  EXPECT_EQ(gm.Currency, std::numeric_limits<int>::max());
  EXPECT_EQ(m.PrefInt("FreeCash", 0), std::numeric_limits<int>::max());
  // The same at the lower end: 10 above the smallest int, less 5000, must stop at the smallest
  // int.
  gm.Currency = std::numeric_limits<int>::min() + 10;
  gm.UpdateCurrencyStatus(-5000);
  EXPECT_EQ(gm.Currency, std::numeric_limits<int>::min());
}

TEST(MainViewBoats, ARewardOnTopOfAFullPurseCannotBuyByWrapping) {
  MenuFixture m;
  m.Open();
  m.Gm().Currency = std::numeric_limits<int>::max();
  // The purse is already full, so the reward changes nothing. Had it wrapped to a negative amount,
  // the purchase below would not come out at the largest int less the price of 3000.
  m.Gm().UpdateCurrencyStatus(200);
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kBoat + "NextButton"));
  ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));
  EXPECT_EQ(m.Gm().Currency, std::numeric_limits<int>::max() - 3000);
  EXPECT_GE(m.Gm().Currency, 0);
}

// ---- free cash ----------------------------------------------------------------------------

TEST(MainViewFreeCash, AWatchedVideoPaysAHundredInAllThreeTextsTheNextFrame) {
  MenuFixture m;
  m.Open();
  m.View().OnAcceptClick();
  ASSERT_TRUE(m.Press(kMain + "FreeCashButton"));
  EXPECT_TRUE(m.View().IsWatchAdOn);
  m.Seconds(0.35);
  ASSERT_TRUE(m.Press("Canvas/WatchAdPopUp/Dialog/WatchAdButton"));
  EXPECT_FALSE(m.View().IsWatchAdOn);
  int frames = 0;
  while (m.Gm().Currency == 0 && frames++ < 60 * 10) m.Frame();
  ASSERT_EQ(m.Gm().Currency, 100);
  // The texts follow the cash one frame later, so they are read after a further frame.
  m.Frame();
  EXPECT_EQ(m.View().CashTextMainMenu->GetText(), "100 xp");
  EXPECT_EQ(m.View().CashTextBoatPanel->GetText(), "100 xp");
  EXPECT_EQ(m.View().CashTextLevelsPanel->GetText(), "100 xp");
}

TEST(MainViewFreeCash, WithoutNetworkAToastAndNoVideo) {
  game::RunSetup setup;
  // The one difference from the paying case: the game is told that there is no network.
  setup.reachability = engine::Reachability::NotReachable;
  MenuFixture m(setup);
  m.Open();
  m.View().OnAcceptClick();
  m.View().OnFreeCashClicked();
  m.Seconds(0.35);
  ASSERT_TRUE(m.Press("Canvas/WatchAdPopUp/Dialog/WatchAdButton"));
  // Gives a video time to start and to pay, so that the absence of both means something; the
  // single toast also shows that the message is not repeated.
  m.Seconds(8);
  auto toasts = m.H().EventsOf("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["text"], "No Internet Available");
  EXPECT_EQ(m.Scale("Canvas/WatchAdPopUp"), 0);
  EXPECT_EQ(m.Gm().Currency, 0);
  for (auto& e : m.H().EventsOf("ad")) EXPECT_NE(e["action"], "show_rewarded");
}

// ---- settings --------------------------------------------------------------------------------

// What plays is what the slider shows: a stored volume beyond the slider's
// range is clamped when the sound manager applies it.
TEST(MainViewSettings, AStoredVolumeOutsideTheSliderIsClampedWhenApplied) {
  // The slider runs from -80 to 0: 25 becomes 0, -500 becomes -80 and -30 stays. NaN compares
  // false with every number, so a plain pair of comparisons would let it through; it must come out
  // as -80.
  struct Case {
    float stored, applied;
  } cases[] = {{25, 0}, {-500, -80}, {-30, -30}, {std::numeric_limits<float>::quiet_NaN(), -80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    testing_support::TempDir data;
    {
      engine::EventBus bus;
      engine::Log log(bus);
      auto prefs = engine::Preferences::Open(data.Path() / "prefs.sqlite3", log, nullptr);
      prefs->SetFloat("_bgMusicVolume", c.stored);
      prefs->SetFloat("_soundVolume", c.stored);
    }
    MenuFixture m({}, data.Path());
    m.Open();
    engine::Json state;
    game::SoundManager::Instance->Describe(state);
    // Read from the sound manager, so this is the level that is played and not merely what the
    // slider shows.
    EXPECT_EQ(state["sound"]["levels"]["musicVolume"], c.applied);
    EXPECT_EQ(state["sound"]["levels"]["gameSound"], c.applied);
    EXPECT_EQ(m.View().BgMusicVolume->Value(), c.applied) << "the slider shows what plays";
  }
}

TEST(MainViewSettings, QualityArrowsWrapAndApplyOnlyAtSave) {
  MenuFixture m;
  m.Open();
  m.View().OnAcceptClick();
  ASSERT_TRUE(m.Press(kMain + "SettingsButton"));
  m.Seconds(0.35);
  // The start is Medium. Next gives High and then wraps to Low; previous wraps back to High and
  // goes down through Medium to Low.
  const struct {
    const char* button;
    const char* shows;
  } steps[] = {{"NextGraphicsButton", "High"}, {"NextGraphicsButton", "Low"}, {"PreviousGraphicsButton", "High"},
               {"PreviousGraphicsButton", "Medium"}, {"PreviousGraphicsButton", "Low"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(m.Press(kSettings + s.button));
    EXPECT_EQ(m.View().GraphicsText->GetText(), s.shows);
    // The platform keeps quality 1 through the presses, since the arrows change just the text
    // until the settings are saved.
    EXPECT_EQ(engine::GetPlatform().QualityLevel(), 1);
  }
  // The arrows work from the text shown. A text that names no quality has no neighbour, so a press
  // leaves it alone.
  m.View().GraphicsText->SetText("Ultra");
  ASSERT_TRUE(m.Press(kSettings + "NextGraphicsButton"));
  EXPECT_EQ(m.View().GraphicsText->GetText(), "Ultra");
}

TEST(MainViewSettings, ChoosingTiltThenTheBackKeyLeavesTheStoredChoice) {
  MenuFixture m;
  m.Open();
  m.View().OnAcceptClick();
  m.View().OnSettingsButtonClicked();
  m.Seconds(0.35);
  ASSERT_TRUE(m.Press(kSettings + "TiltButton"));
  EXPECT_TRUE(m.View().TiltGlow.Get()->ActiveSelf());
  EXPECT_FALSE(m.View().ArrowGlow.Get()->ActiveSelf());
  EXPECT_EQ(engine::GetMobileControlMode(), engine::MobileControlMode::ArrowButtons) << "applied only at save";
  // Leaves without saving. Opening the settings again must show the stored choice, so the glow
  // returns to the arrow buttons.
  m.Back();
  m.Seconds(0.35);
  m.View().OnSettingsButtonClicked();
  EXPECT_TRUE(m.View().ArrowGlow.Get()->ActiveSelf());
  EXPECT_FALSE(m.View().TiltGlow.Get()->ActiveSelf());
  EXPECT_FALSE(m.View().SteeringGlow.Get()->ActiveSelf());
}

TEST(MainViewSettings, SaveAppliesAndStoresAllSixAndTheNextStartAppliesThemAgain) {
  testing_support::TempDir data;
  {
    // The first game lives in its own block and is gone before the second one opens the same
    // folder, so the second can know the choices from the store alone.
    MenuFixture m({}, data.Path());
    m.Open();
    m.View().OnAcceptClick();
    m.View().OnSettingsButtonClicked();
    m.Seconds(0.35);
    m.View().BgMusicVolume->SetValue(-20);
    m.View().SoundVolume->SetValue(-35);
    ASSERT_TRUE(m.Press(kSettings + "SteeringWheelButton"));
    // One step up from Medium, which is quality 1, gives High, which is 2.
    ASSERT_TRUE(m.Press(kSettings + "NextGraphicsButton"));
    ASSERT_TRUE(m.Press(kSettings + "SaveButton"));
    EXPECT_FALSE(m.View().IsSettingsOn);
    EXPECT_EQ(engine::GetPlatform().QualityLevel(), 2);
    EXPECT_EQ(engine::GetMobileControlMode(), engine::MobileControlMode::SteeringWheel);
    auto* prefs = m.Rt().FindService<engine::Preferences>();
    // The defaults in these reads are values a save does not write, so a missing key cannot pass
    // for a stored one.
    EXPECT_EQ(prefs->GetInt("_Quality", -1), 2);
    // The control choice is stored as three keys of which the chosen one is 1, so saving must also
    // clear the other two.
    EXPECT_EQ(prefs->GetInt("_steeringControl", -1), 1);
    EXPECT_EQ(prefs->GetInt("_arrowControl", -1), 0);
    EXPECT_EQ(prefs->GetInt("_TiltControl", -1), 0);
    EXPECT_EQ(prefs->GetFloat("_bgMusicVolume", 1), -20);
    EXPECT_EQ(prefs->GetFloat("_soundVolume", 1), -35);
    m.Seconds(0.35);
    EXPECT_EQ(m.Scale("Canvas/SettingsPanel"), 0);
  }
  // Nothing is opened or pressed in the settings this time: starting the game has to apply the
  // stored quality and control and set the panel to match.
  MenuFixture again({}, data.Path());
  again.Open();
  EXPECT_EQ(engine::GetPlatform().QualityLevel(), 2);
  EXPECT_EQ(engine::GetMobileControlMode(), engine::MobileControlMode::SteeringWheel);
  EXPECT_EQ(again.View().GraphicsText->GetText(), "High");
  EXPECT_TRUE(again.View().SteeringGlow.Get()->ActiveSelf());
  EXPECT_FALSE(again.View().ArrowGlow.Get()->ActiveSelf());
  EXPECT_EQ(again.View().BgMusicVolume->Value(), -20);
}

}  // namespace
