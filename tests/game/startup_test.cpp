/*
 * Runs the game from its first scene and checks when and how it moves on to the menu. The harness
 * steps frames of 1/60 s, and the tests read scene and log events or look objects up in the
 * running game. Time starts at 0 on the first frame, so frame n runs at (n - 1) / 60 s and the
 * three-second mark falls on frame 181. Further tests cover paused time, services carried over the
 * load, and requests for scenes that cannot be loaded.
 */
#include <gtest/gtest.h>

#include "game/core/scene_names.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/startup_behaviours.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

// Gives the game time of the first load of that scene, or -1, which no game time can equal, when
// it has not loaded.
double FirstLoadOf(const GameHarness& h, const std::string& name) {
  for (auto& e : h.EventsOf("scene"))
    if (e["name"] == name) return e["game"];
  return -1;
}

TEST(Startup, LoadingOpensTheMenuThreeGameSecondsInNotEarlier) {
  GameHarness h;
  h.Frames(180);  // frames 1..180 reach 179/60 s
  EXPECT_EQ(FirstLoadOf(h, "MainMenu"), -1);
  h.Frames(1);
  EXPECT_DOUBLE_EQ(FirstLoadOf(h, "MainMenu"), 3.0);
}

// Reads the bar after everything else of a frame, before the frame's scene load.
class FillProbe : public engine::Behaviour {
 public:
  // Writes into the test's own variable, because the probe and the bar are both gone once the
  // scene has changed.
  FillProbe(const engine::Image& image, float& last) : image_(image), last_(last) {}
  void LateUpdate() override { last_ = image_.FillAmount(); }

 private:
  const engine::Image& image_;
  float& last_;
};

TEST(Startup, ShowsTheTitleWhileItsBarFillsOverTheThreeSeconds) {
  GameHarness h;
  h.Frames(1);
  engine::GameObject* title = h.Rt().Find("Canvas/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), "Rescue Boat");
  engine::GameObject* bar = h.Rt().Find("Canvas/LoadingBarTrack/LoadingBar");
  ASSERT_NE(bar, nullptr);
  const engine::Image& fill = *bar->GetComponent<engine::Image>();
  EXPECT_EQ(fill.GetFillMethod(), engine::FillMethod::Horizontal);
  // Frame n runs at (n - 1) / 60 s.
  const struct {
    // The fill is the frame's time over 3 s: frame 46 runs at 45 / 60 = 0.75 s, a quarter of the
    // bar.
    int frame;
    float fill;
  } checks[] = {{1, 0}, {46, 0.25f}, {91, 0.5f}, {151, 5.0f / 6}, {180, 179.0f / 180}};
  // One frame has already run, so the first step adds none and each later one adds just the
  // difference.
  int at = 1;
  for (const auto& c : checks) {
    h.Frames(c.frame - at);
    at = c.frame;
    EXPECT_NEAR(fill.FillAmount(), c.fill, 1e-4) << "frame " << c.frame;
  }
  // The pause holds the bar where it is, as it holds the menu back.
  h.Rt().SetTimeScale(0);
  h.Frames(30);
  EXPECT_NEAR(fill.FillAmount(), 179.0f / 180, 1e-4);
  // The bar is full on the start-up's last frame; the scene is gone once it ends.
  float lastFill = -1;
  bar->AddComponent<FillProbe>(fill, lastFill);
  h.Rt().SetTimeScale(1);
  h.Frames(1);
  EXPECT_FLOAT_EQ(lastFill, 1);
  EXPECT_DOUBLE_EQ(FirstLoadOf(h, "MainMenu"), 3.0);
}

TEST(Startup, PausedGameTimeHoldsTheMenuBack) {
  GameHarness h;
  h.Frames(60);
  h.Rt().SetTimeScale(0);
  h.Frames(600);
  EXPECT_EQ(FirstLoadOf(h, "MainMenu"), -1);
  h.Rt().SetTimeScale(1);
  // 60 frames before the pause and 121 after it make 181, the same count as without a pause; the
  // 600 between add no game time.
  h.Frames(121);
  EXPECT_DOUBLE_EQ(FirstLoadOf(h, "MainMenu"), 3.0);
}

TEST(Startup, ServicesSurviveTheLoadAndTheMenuPlacesNoCopies) {
  GameHarness h;
  h.Seconds(4);
  EXPECT_EQ(h.Rt().GetScenes().Active()->Name(), "MainMenu");
  EXPECT_NE(h.Rt().Find("GameManager"), nullptr);
  // The manager is found in the game but not in the active scene, so it was carried over and the
  // menu added none of its own.
  EXPECT_EQ(h.Rt().GetScenes().Active()->Find("GameManager"), nullptr);
  auto logs = h.LogTexts();
  for (const char* line : {"Awake Called", "OnEnable Called", "Start Called"})
    EXPECT_EQ(std::count(logs.begin(), logs.end(), line), 1) << line;
}

TEST(Startup, SplashAsksForASceneTheBuildDoesNotHave) {
  GameHarness h;
  // With the usual loader switched off, only the splash asks for a scene. It asks for 'Main Menu'
  // with a space, while the build has "MainMenu", so an error is logged and the start-up scene
  // stays.
  h.Rt().GetScenes().Active()->Find("Loading")->SetActive(false);
  h.Rt().GetScenes().Active()->CreateObject("Splash").AddComponent<game::Splash>();
  h.Seconds(5);
  EXPECT_EQ(h.Rt().GetScenes().Active()->Name(), "Startup");
  bool reported = false;
  for (auto& e : h.EventsOf("log"))
    if (e["level"] == "error" && std::string(e["text"]).find("'Main Menu'") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
}

TEST(Startup, SceneSwitchLoadsByPositionAndIgnoresUnknownOnes) {
  GameHarness h;
  auto& sw = h.Rt().GetScenes().Active()->CreateObject("Switch").AddComponent<game::sceneSwitch>();
  // Position 9 is outside the build list, so the scene stays as it is and the same object can
  // still switch to position 1.
  sw.SwitchScene(9);
  h.Frames(1);
  EXPECT_EQ(h.Rt().GetScenes().Active()->Name(), "Startup");
  sw.SwitchScene(1);
  h.Frames(1);
  EXPECT_EQ(h.Rt().GetScenes().Active()->Name(), game::SceneNames::MAIN_MENU);
}

}  // namespace
