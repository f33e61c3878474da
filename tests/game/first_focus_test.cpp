// Keys and pads never strand a player: each panel's first focus is its main or
// safest choice, shown at once while the player uses keys, and the level 1
// tutorial is left with Skip through navigation whenever its hints are up.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "game/core/game_manager.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"

namespace {

game::RunSetup WithAssets() {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  return setup;
}

struct Driven {
  Driven() : harness(WithAssets()), driver(harness.Rt(), 30) { driver.RunFrames(1); }
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    ASSERT_EQ(driver.Run(engine::ParseScenario(in), error), 0) << error;
  }
  engine::Runtime& Rt() { return harness.Rt(); }
  engine::UiNavigation& Nav() { return engine::UiNavigation::Of(Rt()); }
  // The focused control's path below the canvas, or "" with none shown.
  std::string Shown() {
    const engine::GameObject* f = Nav().Visible() ? Nav().Focused() : nullptr;
    return f ? f->Path() : "";
  }
  testing_support::GameHarness harness;
  engine::HeadlessDriver driver;
};

// Each panel opened (by a scenario's press, which is no pointer) while the
// player's last input was a key: its first focus shows at once, no key
// pressed for it. Never the destructive choice: Stay, not Quit; Resume, not
// Restart; OK, not the store's page.
TEST(FirstFocus, EachPanelOpensWithItsFirstChoiceFocusedAndShown) {
  struct Case {
    const char* open;  // scenario lines that open the panel
    const char* focus;  // the path of the focused control
  };
  const Case menu[] = {
      {"wait 4\nnavigate up\n", "Canvas/PrivacyPanel/Dialog/AcceptButton"},
      {"navigate confirm\nwait 1\n", "Canvas/MenuPannel/MainMenuPanel/PlayButton"},
      {"press OnExitClick\nwait 1\n", "Canvas/QuitPopUp/Dialog/NoButton"},
      {"press OnExitYesNoClick 0\nwait 1\npress OnFreeCashClicked\nwait 1\n", "Canvas/WatchAdPopUp/Dialog/WatchAdButton"},
      {"press OnWatchAdNoClicked\nwait 1\npress OnMoreFunButtonClicked\nwait 1\n", "Canvas/PromoWindow/OkBtn"},
      {"press OkBtn\nwait 1\npress OnSettingsButtonClicked\nwait 1\n", "Canvas/SettingsPanel/Dialog/SaveButton"},
      {"press OnControlsButtonClicked\nwait 1\n", "Canvas/ControlsPanel/Dialog/AheadKeyButton"},
      {"press OnControlsBackClicked\nwait 1\nkey back\nwait 1\npress OnMainMenuPlayButtonClicked\nwait 1.5\n",
       "Canvas/MenuPannel/BoatPanel/Deal/BoatPlayButton"},
      {"press NextButtonClick\nwait 0.5\npress OnBuyButtonYesClicked\nwait 1\n",
       "Canvas/NoCashAvailableMsg/Dialog/OkButton"},
      {"press PopUpOffPanel NoCashAvailableMsg\nwait 1\npress PreviousClick\nwait 0.5\n"
       "press OnBoatSelectionPlayClicked\nwait 1.5\n",
       "Canvas/MenuPannel/LevelsPanel/LevelSelectionPlayButton"},
  };
  Driven g;
  for (const Case& c : menu) {
    SCOPED_TRACE(c.open);
    g.Run(c.open);
    EXPECT_EQ(g.Shown(), c.focus);
  }

  // The play scene's panels, on level 1 (its tutorial) and level 3.
  ASSERT_EQ(game::StartLevel(g.Rt(), 1, 1), "");
  g.Run("wait 9.5\n");
  EXPECT_EQ(g.Shown(), "Canvas/TutorialPanel/SkipButton");
  ASSERT_EQ(game::StartLevel(g.Rt(), 3, 1), "");
  g.Run("wait 10\nkey p\nwait 0.5\n");
  EXPECT_EQ(g.Shown(), "Canvas/MissionPausePanel/ResumeButton") << "P pauses; Enter then resumes";
  g.Run("navigate confirm\nwait 0.5\n");
  EXPECT_EQ(g.Rt().GetClock().TimeScale(), 1);
  game::FailLevel("test");
  g.Run("wait 2\n");
  EXPECT_EQ(g.Shown(), "Canvas/MissionFailPanel/RestartButton");
  ASSERT_EQ(game::StartLevel(g.Rt(), 3, 1), "");
  g.Run("wait 10\n");
  game::PlayUI::Instance->LevelComplete();
  g.Run("wait 3\n");
  EXPECT_EQ(g.Shown(), "Canvas/MissionCompletePanel/NextLevelButton");
}

// The mouse still hides the ring, and a panel opened after it waits for a key.
TEST(FirstFocus, AfterThePointerAPanelWaitsForAKeyToShowItsFocus) {
  Driven g;
  g.Run("wait 4\nnavigate up\nnavigate confirm\nwait 1\n");
  ASSERT_EQ(g.Shown(), "Canvas/MenuPannel/MainMenuPanel/PlayButton");
  engine::Input& input = *g.Rt().FindService<engine::Input>();
  input.SetPointer({0, 345}, true);  // the top edge: nothing to press there
  g.Run("frames 1\n");
  input.SetPointer({0, 345}, false);
  g.Run("press OnExitClick\nwait 1\n");
  EXPECT_EQ(g.Shown(), "");
  g.Run("navigate down\n");
  EXPECT_EQ(g.Shown(), "Canvas/QuitPopUp/Dialog/NoButton") << "the first key shows the first choice";
}

// Level 1 waits for Skip once its hints are up. After each of its six hints,
// the keys alone leave it: the first key shows the focus on Skip, Enter
// presses it, the countdown starts and the hints still to come never show.
TEST(FirstFocus, TheTutorialIsSkippedWithNavigationAfterEveryHint) {
  for (int shown = 1; shown <= 6; ++shown) {
    SCOPED_TRACE(std::to_string(shown) + " hints shown");
    Driven g;
    g.Run("wait 4\npress OnAcceptClick\nwait 1\n");
    ASSERT_EQ(game::StartLevel(g.Rt(), 1, 1), "");
    g.Run("frames 1\n");
    game::PlayUI& ui = *game::PlayUI::Instance;
    const std::array<const game::ObjRef*, 6> hints{&ui.TutoriaJoyStick, &ui.TutorialSprint, &ui.TutorialJump,
                                                   &ui.DragObject,      &ui.TutorialRescue, &ui.TutorialTime};
    auto up = [&](int i) { return hints[std::size_t(i)]->Get()->GetTransform().LocalScale().x > 0; };
    for (int frames = 0; !up(shown - 1) && frames < 30 * 30; ++frames) g.Run("frames 1\n");
    ASSERT_TRUE(up(shown - 1));
    g.Run("wait 0.5\n");
    if (shown == 6) g.Run("wait 5\n");  // long after the last hint, as a player reads
    g.Run("navigate up\n");
    EXPECT_EQ(g.Shown(), "Canvas/TutorialPanel/SkipButton");
    const int limit = ui.LevelTime;
    g.Run("navigate confirm\nwait 2.5\n");
    EXPECT_FALSE(ui.TutorialPanel.Get()->ActiveSelf());
    EXPECT_EQ(ui.LevelTime, limit - 2) << "the countdown runs";
    for (int i = shown; i < 6; ++i) EXPECT_FALSE(up(i)) << "hint " << i + 1 << " never comes";
    EXPECT_FALSE(engine::UiNavigation::Of(g.Rt()).Enabled()) << "the keys play the level again";
  }
}

}  // namespace
