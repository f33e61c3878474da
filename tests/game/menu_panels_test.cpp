// The main menu's model alone, with no runtime: what the back key does in each
// state the menu's own calls can reach, and what that action leaves.
#include <gtest/gtest.h>

#include <functional>

#include "game/menu/menu_panels.h"

namespace {

using game::BackAction;
using game::MenuOverlay;
using game::MenuPanel;
using game::MenuPanels;

// One row of the table: `enter` brings a fresh model into the state, `back` is what a single
// Back() must then return, and `state` names the row in a failure.
struct Case {
  const char* state;
  std::function<void(MenuPanels&)> enter;
  BackAction back;
};

void Boats(MenuPanels& p) { p.Show(MenuPanel::Boats); }
// Passes through the boats, so their flag stays set beneath the levels; a lone Show(Levels) on a
// fresh model leaves it unset, as the second test checks.
void Levels(MenuPanels& p) { Boats(p), p.Show(MenuPanel::Levels); }

// Where several things are open at once, the row fixes which one the key answers: privacy before
// settings, settings before the ad prompt, that prompt before the quit confirmation. With both
// covers set the ad wins and the key is ignored; with the second alone the More Games window
// closes.
TEST(MenuPanels, TheBackKeyTakesTheFirstActionThatAppliesInEachReachableState) {
  const Case cases[] = {
      {"nothing open", [](MenuPanels&) {}, BackAction::PressAgain},
      {"press-again window", [](MenuPanels& p) { p.Open(MenuOverlay::PressAgain); }, BackAction::Quit},
      {"quit confirmation in the press-again window",
       [](MenuPanels& p) { p.Open(MenuOverlay::PressAgain), p.Open(MenuOverlay::Quit); }, BackAction::CloseQuit},
      {"prompt over the quit confirmation", [](MenuPanels& p) { p.Open(MenuOverlay::Quit), p.Open(MenuOverlay::WatchAd); },
       BackAction::CloseWatchAd},
      {"settings over the prompt", [](MenuPanels& p) { p.Open(MenuOverlay::WatchAd), p.Open(MenuOverlay::Settings); },
       BackAction::CloseSettings},
      {"privacy notice from its button, settings too",
       [](MenuPanels& p) { p.Open(MenuOverlay::Settings), p.Open(MenuOverlay::Privacy); }, BackAction::ClosePrivacy},
      {"the first launch's notice is not closed by the key", [](MenuPanels& p) { p.OpenFirstRunNotice(); },
       BackAction::PressAgain},
      {"boats", Boats, BackAction::ToMainMenu},
      {"boats, no-cash message", [](MenuPanels& p) { Boats(p), p.Open(MenuOverlay::NoCash); }, BackAction::CloseNoCash},
      {"boats ignore the press-again window", [](MenuPanels& p) { p.Open(MenuOverlay::PressAgain), Boats(p); },
       BackAction::ToMainMenu},
      {"levels", Levels, BackAction::ToBoats},
      {"levels ignore the no-cash message", [](MenuPanels& p) { Boats(p), p.Open(MenuOverlay::NoCash), Levels(p); },
       BackAction::ToBoats},
      {"levels, free-cash prompt", [](MenuPanels& p) { Levels(p), p.Open(MenuOverlay::WatchAd); },
       BackAction::CloseWatchAd},
      {"an ad over everything", [](MenuPanels& p) { Levels(p), p.SetCovers(true, true); }, BackAction::Ignore},
      {"the More Games window over the menu", [](MenuPanels& p) { p.Open(MenuOverlay::Quit), p.SetCovers(false, true); },
       BackAction::CloseMoreGames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new model for each row, so nothing opened by one state leaks into the next.
    MenuPanels p;
    c.enter(p);
    EXPECT_EQ(p.Back(), c.back);
  }
}

TEST(MenuPanels, TheLevelsKeepTheBoatsBeneathAndTheMainMenuClearsBoth) {
  MenuPanels p;
  p.Show(MenuPanel::Levels);
  EXPECT_EQ(p.Current(), MenuPanel::Levels);
  EXPECT_FALSE(p.Flag(MenuPanel::Boats)) << "opened straight after a next-level choice";
  p.Show(MenuPanel::Boats);
  // Both flags are now set, yet Current() must report the levels, the upper of the two.
  p.Show(MenuPanel::Levels);
  EXPECT_TRUE(p.Flag(MenuPanel::Boats)) << "reached from the boats";
  p.Show(MenuPanel::MainMenu);
  EXPECT_EQ(p.Current(), MenuPanel::MainMenu);
  EXPECT_FALSE(p.Flag(MenuPanel::Levels) || p.Flag(MenuPanel::Boats));
  // Top() reports this notice as Privacy too, although the table above expects the back key to
  // pass it by and answer PressAgain.
  p.OpenFirstRunNotice();
  EXPECT_EQ(p.Top(), MenuOverlay::Privacy);
  p.Close(MenuOverlay::Privacy);
  EXPECT_EQ(p.Top(), std::nullopt) << "closing the notice closes the first launch's too";
}

}  // namespace
