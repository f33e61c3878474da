// The spoken menus: with speech on, a tour of the menus by the keys alone is
// heard as the phrases the recording double keeps, in order; with it off
// nothing is said; without a speech service the Assists page says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>
#include <sstream>

#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/input/ui_navigation.h"
#include "engine/core/game_object.h"
#include "game/core/narrator.h"
#include "game/core/pref_keys.h"
#include "support/game_harness.h"
#include "support/recording_speech.h"
#include "support/temp_dir.h"

namespace {

// A fresh data folder whose store holds `values` before the game first starts.
void Seed(const std::filesystem::path& data, std::initializer_list<std::pair<const char*, int>> values) {
  engine::EventBus bus;
  engine::Log log(bus);
  auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", log, nullptr);
  for (const auto& [key, value] : values) prefs->SetInt(key, value);
  prefs->Flush();
}

struct SpokenGame {
  SpokenGame(std::initializer_list<std::pair<const char*, int>> stored, bool serviceRuns = true)
      : voice(std::make_shared<testing_support::RecordingSpeech>(serviceRuns)),
        harness(Setup(voice), (Seed(data.Path(), stored), data.Path())),
        driver(harness.Rt(), 30) {
    driver.RunFrames(1);
  }
  static game::RunSetup Setup(std::shared_ptr<engine::Speech> voice) {
    game::RunSetup setup;
    setup.game.assetsDir = RB_ASSETS_DIR;
    setup.speech = std::move(voice);
    return setup;
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    ASSERT_EQ(driver.Run(engine::ParseScenario(in), error), 0) << error;
  }
  testing_support::TempDir data;
  std::shared_ptr<testing_support::RecordingSpeech> voice;
  testing_support::GameHarness harness;
  engine::HeadlessDriver driver;
};

// Leads the focus to the button bound to `operation` by the keys alone (the
// way the neighbours lie, breadth first) and presses it with confirm.
void Go(SpokenGame& g, const std::string& operation) {
  SCOPED_TRACE("going to " + operation);
  auto& nav = engine::UiNavigation::Of(g.harness.Rt());
  if (!nav.Focused()) g.Run("navigate up\n");
  ASSERT_NE(nav.Focused(), nullptr);
  const std::vector<engine::GameObject*> targets = engine::UiNavigation::Targets();
  std::map<const engine::GameObject*, std::pair<const engine::GameObject*, const char*>> from{{nav.Focused(), {nullptr, ""}}};
  std::deque<const engine::GameObject*> open{nav.Focused()};
  const engine::GameObject* goal = nullptr;
  while (!open.empty() && !goal) {
    const engine::GameObject* at = open.front();
    open.pop_front();
    const auto* button = at->GetComponent<engine::Button>();
    if (button && button->Operation() == operation) goal = at;
    for (auto [key, name] : {std::pair{engine::Key::Up, "up"}, {engine::Key::Down, "down"}, {engine::Key::Left, "left"},
                             {engine::Key::Right, "right"}}) {
      if (!button && (key == engine::Key::Left || key == engine::Key::Right)) continue;
      const engine::GameObject* next = engine::UiNavigation::Neighbour(targets, at, key);
      if (next && !from.count(next)) {
        from[next] = {at, name};
        open.push_back(next);
      }
    }
  }
  ASSERT_NE(goal, nullptr);
  std::string script;
  for (const engine::GameObject* o = goal; from[o].first; o = from[o].first)
    script.insert(0, std::string("navigate ") + from[o].second + "\n");
  g.Run(script + "navigate confirm\nwait 1\n");
}

// The phrases that open a panel (its title, then the control), in order.
std::vector<std::string> PanelPhrases(const std::vector<std::string>& said) {
  std::vector<std::string> out;
  for (const std::string& s : said)
    if (s.find(". ") != std::string::npos || s.find("? ") != std::string::npos) out.push_back(s);
  return out;
}

TEST(SpokenMenus, ATourByTheKeysIsHeardPanelByPanelInOrder) {
  // Level 2 open: its countdown starts without a tutorial.
  SpokenGame g({{"Privacy", 1}, {"Level2_isLocked", 0}, {game::PrefKeys::SPEECH, 1}});
  g.Run("wait 4\n");
  for (const char* op : {"OnSettingsButtonClicked", "OnAssistsButtonClicked", "OnAssistClicked 2",
                         "OnAssistsBackClicked", "OnControlsButtonClicked", "OnControlsBackClicked",
                         "OnNextGraphicsButtonClick", "OnSaveSettingsButtonClick",
                         "OnMainMenuPlayButtonClicked", "OnBoatSelectionPlayClicked", "OnFreeCashClicked",
                         "OnWatchAdNoClicked", "OnLevelButtonClick 2", "OnLevelSelectionPlayClicked"})
    Go(g, op);
  // In the level the keys play; the pause panel takes them again once the
  // focus shows.
  g.Run("wait 20\npress OnPauseClick\nwait 0.5\nnavigate up\n");
  Go(g, "OnHomeClick");
  Go(g, "OnExitClick");
  const std::vector<std::string>& said = g.voice->said;
  EXPECT_EQ(PanelPhrases(said),
            (std::vector<std::string>{"RESCUE BOAT. PLAY", "Settings. Save", "Assists. Captions of sounds, Off",
                                      "Settings. Save", "Controls. Ahead, W", "Settings. Save", "RESCUE BOAT. PLAY", "Choose Your Boat. PLAY",
                                      "Select Level. PLAY", "Free Cash. Watch", "Select Level. PLAY",
                                      "Paused. Resume", "RESCUE BOAT. PLAY", "Leave the rescue? Stay"}))
      << testing::PrintToString(said);
  // Between them, each control on the way with its state, and the state again
  // when a press changes it.
  for (const char* phrase : {"Spoken menus, On", "Game speed, 100 %", "Game speed, 75 %", "Next quality, Medium",
                             "Next quality, High", "Restart", "Home"})
    EXPECT_NE(std::find(said.begin(), said.end(), phrase), said.end()) << phrase << " in " << testing::PrintToString(said);
  EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& s) { return s.rfind("2, ", 0) == 0; }))
      << "the second level's tile, by its number and status";
}

TEST(SpokenMenus, AToastIsSaidAndNothingIsSaidWithSpeechOff) {
  {
    SpokenGame on({{"Privacy", 1}, {game::PrefKeys::SPEECH, 1}});
    on.Run("wait 4\n");
    on.harness.Rt().FindService<engine::Platform>()->ShowToast("No Internet Available");
    EXPECT_EQ(on.voice->said.back(), "No Internet Available");
  }
  // One runtime at a time: the game above has gone.
  SpokenGame off({{"Privacy", 1}});
  off.Run("wait 4\nnavigate up\nnavigate left\n");
  off.harness.Rt().FindService<engine::Platform>()->ShowToast("No Internet Available");
  EXPECT_TRUE(off.voice->said.empty()) << testing::PrintToString(off.voice->said);
}

TEST(SpokenMenus, WithoutASpeechServiceTheAssistsPageSaysSoAndTheGameGoesOn) {
  SpokenGame g({{"Privacy", 1}}, /*serviceRuns=*/false);
  g.Run("wait 4\npress OnSettingsButtonClicked\nwait 0.5\npress OnAssistsButtonClicked\npress OnAssistClicked 1\n");
  engine::Runtime& rt = g.harness.Rt();
  EXPECT_EQ(rt.Find("Canvas/AssistsPanel/Dialog/Row2Button/Text")->GetComponent<engine::Text>()->GetText(),
            "No service");
  EXPECT_EQ(rt.Find("Canvas/AssistsPanel/Dialog/Message")->GetComponent<engine::Text>()->GetText(),
            "No speech service is running: the menus stay silent");
  EXPECT_EQ(g.voice->retries, 1) << "turning it on tries the service again";
  EXPECT_TRUE(game::Narrator::Find(rt)->On());
  g.Run("key back\nwait 0.5\npress OnSaveSettingsButtonClick\nwait 1\npress OnMainMenuPlayButtonClicked\nwait 1\n");
}

}  // namespace
