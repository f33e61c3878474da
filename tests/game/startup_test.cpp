#include <gtest/gtest.h>

#include "game/core/scene_names.h"
#include "game/menu/startup_behaviours.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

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

TEST(Startup, PausedGameTimeHoldsTheMenuBack) {
  GameHarness h;
  h.Frames(60);
  h.Rt().SetTimeScale(0);
  h.Frames(600);
  EXPECT_EQ(FirstLoadOf(h, "MainMenu"), -1);
  h.Rt().SetTimeScale(1);
  h.Frames(121);
  EXPECT_DOUBLE_EQ(FirstLoadOf(h, "MainMenu"), 3.0);
}

TEST(Startup, ServicesSurviveTheLoadAndTheMenuPlacesNoCopies) {
  GameHarness h;
  h.Seconds(4);
  EXPECT_EQ(h.Rt().ActiveScene()->Name(), "MainMenu");
  EXPECT_NE(h.Rt().Find("GameManager"), nullptr);
  EXPECT_EQ(h.Rt().ActiveScene()->Find("GameManager"), nullptr);
  auto logs = h.LogTexts();
  for (const char* line : {"Awake Called", "OnEnable Called", "Start Called"})
    EXPECT_EQ(std::count(logs.begin(), logs.end(), line), 1) << line;
}

TEST(Startup, SplashAsksForASceneTheBuildDoesNotHave) {
  GameHarness h;
  h.Rt().ActiveScene()->Find("Loading")->SetActive(false);
  h.Rt().ActiveScene()->CreateObject("Splash").AddComponent<game::Splash>();
  h.Seconds(5);
  EXPECT_EQ(h.Rt().ActiveScene()->Name(), "Startup");
  bool reported = false;
  for (auto& e : h.EventsOf("log"))
    if (e["level"] == "error" && std::string(e["text"]).find("'Main Menu'") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
}

TEST(Startup, SceneSwitchLoadsByPositionAndIgnoresUnknownOnes) {
  GameHarness h;
  auto& sw = h.Rt().ActiveScene()->CreateObject("Switch").AddComponent<game::sceneSwitch>();
  sw.SwitchScene(9);
  h.Frames(1);
  EXPECT_EQ(h.Rt().ActiveScene()->Name(), "Startup");
  sw.SwitchScene(1);
  h.Frames(1);
  EXPECT_EQ(h.Rt().ActiveScene()->Name(), game::SceneNames::MAIN_MENU);
}

}  // namespace
