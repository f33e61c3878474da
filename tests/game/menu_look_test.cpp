// The menu's look around its behaviour: previews seen only with their own
// panel, the calm that lets the window draw the idle menu slowly, and the
// promotion window that offers only Back when it has nothing to show.
#include <gtest/gtest.h>

#include "engine/ui/draw_rate_cap.h"
#include "engine/ui/ui_rect.h"
#include "game/core/scene_names.h"
#include "menu_fixture.h"

using namespace testing_support::menu_paths;
using testing_support::MenuFixture;

namespace {

bool OnCanvas(engine::GameObject& obj) {
  const engine::Vec2 c = engine::CanvasCenter(obj);
  return std::abs(c.x) < engine::kCanvasSize.x / 2 && std::abs(c.y) < engine::kCanvasSize.y / 2;
}

TEST(MenuLook, APreviewIsOnlySeenWithItsOwnPanelAlsoAfterANextLevelChoice) {
  MenuFixture m;
  m.Open();
  EXPECT_TRUE(OnCanvas(m.Obj("Canvas/CharacterAndCamera")));
  m.Gm().IsNextLevelCicked = true;
  m.Rt().GetScenes().Load(game::SceneNames::MAIN_MENU);
  m.Seconds(1);
  ASSERT_TRUE(m.View().IsLevelSelectionOn);
  // Both previews are switched on, as the menu leaves them; neither shows.
  EXPECT_TRUE(m.Active("Canvas/CharacterAndCamera"));
  EXPECT_TRUE(m.Active("Canvas/BoatAndCamera/Boat1"));
  EXPECT_FALSE(OnCanvas(m.Obj("Canvas/CharacterAndCamera"))) << "the rescuer stays with the main menu";
  EXPECT_FALSE(OnCanvas(m.Obj("Canvas/BoatAndCamera/Boat1"))) << "no hull behind the level grid";
  m.Back();
  m.Seconds(1);
  EXPECT_TRUE(OnCanvas(m.Obj("Canvas/BoatAndCamera/Boat1"))) << "back on the boat panel, the boat is";
}

TEST(MenuLook, TheIdleMenuAsksForFewFramesAndASlideForAllOfThem) {
  MenuFixture m;
  m.Open();
  const int covered = engine::FindDrawRateCap(m.Rt());
  m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton");
  m.Seconds(0.5);
  const int calm = engine::FindDrawRateCap(m.Rt());
  EXPECT_GT(calm, 0);
  EXPECT_LE(calm, 10);
  EXPECT_GT(covered, 0);
  EXPECT_LT(covered, calm) << "under the first-run notice's shade the menu is drawn more rarely still";
  m.Press(kMain + "PlayButton");
  m.Frame();
  EXPECT_EQ(engine::FindDrawRateCap(m.Rt()), 0) << "the boat panel slides in at the window's own rate";
  m.Seconds(1.5);
  EXPECT_EQ(engine::FindDrawRateCap(m.Rt()), calm);
}

TEST(MenuLook, MoreGamesWithNothingToShowOffersOnlyBack) {
  MenuFixture m;
  m.Open();
  m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton");
  m.Press(kMain + "MoreGamesButton");
  m.Frame();
  EXPECT_TRUE(m.Active("Canvas/PromoWindow/EmptyText"));
  EXPECT_FALSE(m.Active("Canvas/PromoWindow/PlayBtn"));
  EXPECT_EQ(m.TextOf("Canvas/PromoWindow/OkBtn"), "Back");
  EXPECT_TRUE(m.Press("Canvas/PromoWindow/OkBtn"));
  EXPECT_FALSE(m.Active("Canvas/PromoWindow"));
}

}  // namespace
