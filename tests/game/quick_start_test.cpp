/*
 * Runs the game to its main menu, checks which quick-start buttons can be pressed, then presses
 * one and checks the resulting scene and selection.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

// Null means either no object at the path or no Button on it; the test asserts on all three
// pointers before using them.
engine::Button* ButtonAt(GameHarness& h, const std::string& path) {
  engine::GameObject* obj = h.Rt().Find(path);
  return obj ? obj->GetComponent<engine::Button>() : nullptr;
}

TEST(QuickStart, OnlyUnlockedChoicesPressAndAPressStartsThatLevel) {
  GameHarness h;
  h.Seconds(3.2);
  ASSERT_EQ(h.Rt().ActiveScene()->Name(), "MainMenu");
  engine::Button* level1 = ButtonAt(h, "Canvas/QuickStart/Level1");
  engine::Button* level2 = ButtonAt(h, "Canvas/QuickStart/Level2");
  engine::Button* boat2 = ButtonAt(h, "Canvas/QuickStart/Boat2");
  ASSERT_TRUE(level1 && level2 && boat2);
  EXPECT_TRUE(level1->Interactable());
  EXPECT_FALSE(level2->Interactable());
  EXPECT_FALSE(boat2->Interactable());
  EXPECT_FLOAT_EQ(h.Rt().GetClock().TimeScale(), 1.0f);
  ASSERT_TRUE(level1->Press());
  // The scene is checked only after one frame has run since the press.
  h.Frames(1);
  EXPECT_EQ(h.Rt().ActiveScene()->Name(), "GamePlay");
  auto* gm = game::GameManager::Instance();
  EXPECT_EQ(gm->SelectedLevel->Id, 1);
  EXPECT_EQ(gm->SelectedVehicle->Id, 1);
}

}  // namespace
