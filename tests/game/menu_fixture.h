#pragma once
// The whole game in this process, opened on the main menu, with presses that go
// where a player's would: a press reaches a button only when the hit test at its
// centre finds it (not hidden at scale 0, not under a pop-up or a panel).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/menu/main_view.h"
#include "support/game_harness.h"

namespace testing_support {

class MenuFixture {
 public:
  explicit MenuFixture(game::RunSetup setup = {}, const std::filesystem::path& dataDir = {})
      : h_(WithAdUnits(std::move(setup)), dataDir) {}

  GameHarness& H() { return h_; }
  engine::Runtime& Rt() { return h_.Rt(); }

  // Start-up, the menu's scene start and the first slide.
  void Open() {
    for (int i = 0; i < 600 && !InMenu(); ++i) Frame();
    ASSERT_TRUE(InMenu());
    Seconds(1.0);
  }
  bool InMenu() {
    engine::Scene* s = h_.Rt().GetScenes().Active();
    return s && s->Name() == "MainMenu";
  }

  // A frame as the front ends run it: keys and clicks last one frame.
  void Frame() {
    h_.Rt().Frame(1.0 / 60);
    engine::GetInput().BeginFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  double Now() { return h_.Rt().GetClock().Time(); }

  game::MainView& View() { return *Obj("Canvas").GetComponent<game::MainView>(); }
  game::GameManager& Gm() { return *game::GameManager::Instance; }

  engine::GameObject& Obj(const std::string& path) {
    engine::GameObject* o = h_.Rt().Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  const std::string& TextOf(const std::string& path) { return Obj(path).GetComponent<engine::Text>()->GetText(); }
  float Y(const std::string& path) { return Obj(path).GetTransform().LocalPosition().y; }
  float Scale(const std::string& path) { return Obj(path).GetTransform().LocalScale().x; }
  bool Active(const std::string& path) { return Obj(path).ActiveInHierarchy(); }

  // Presses the button at `path` as a pointer at its centre would; fails the
  // test when something else would get the press.
  bool Press(const std::string& path) {
    engine::GameObject& obj = Obj(path);
    auto* button = obj.GetComponent<engine::Button>();
    if (!button) {
      ADD_FAILURE() << "no button at " << path;
      return false;
    }
    const engine::UiHit hit = engine::HitTest(engine::CanvasCenter(obj));
    if (hit.button != button) {
      ADD_FAILURE() << "a press at the centre of " << path << " reaches "
                    << (hit.object ? hit.object->Path() : std::string("nothing"));
      return false;
    }
    const bool ran = button->Press();
    Frame();
    return ran;
  }
  // Whether a player could press it now.
  bool Pressable(const std::string& path) {
    engine::GameObject& obj = Obj(path);
    return engine::HitTest(engine::CanvasCenter(obj)).button == obj.GetComponent<engine::Button>();
  }

  void Back() {
    engine::GetInput().PressBack();
    Frame();
  }

  int PrefInt(const std::string& key, int absent) { return Rt().FindService<engine::Preferences>()->GetInt(key, absent); }

 private:
  // The simulated kit's test units, as the game binary has them.
  static game::RunSetup WithAdUnits(game::RunSetup setup) {
    if (setup.game.rewardAdId.empty()) {
      setup.game.bannerAdId = "sim-banner";
      setup.game.interstitialAdId = "sim-interstitial";
      setup.game.rewardAdId = "sim-rewarded";
    }
    return setup;
  }
  GameHarness h_;
};

// Paths of the menu's objects.
namespace menu_paths {
inline const std::string kMenu = "Canvas/MenuPannel/";
inline const std::string kMain = kMenu + "MainMenuPanel/";
inline const std::string kBoat = kMenu + "BoatPanel/";
inline const std::string kLevels = kMenu + "LevelsPanel/";
inline const std::string kList = kLevels + "LevelsList/";
inline const std::string kSettings = "Canvas/SettingsPanel/Dialog/";
inline std::string Level(int n) { return kList + "Level" + std::to_string(n); }
// From the opened menu, with the cash for it: past the privacy card to the
// boat panel, where the next boat is bought (its notice shows for 2 s).
inline void BuyTheSecondBoat(MenuFixture& m) {
  m.Gm().Currency = 3000;
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kBoat + "NextButton"));
  ASSERT_TRUE(m.Press(kBoat + "Deal/BuyButton"));
}
}  // namespace menu_paths

}  // namespace testing_support
