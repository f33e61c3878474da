// The play scene's interface as built: what shows as a level opens, what the
// builder hands to the rest of the scene, and that every button is bound and
// reachable by a touch on a 1280 × 720 canvas; the key legend read in the
// language's direction.
#include <gtest/gtest.h>

#include "engine/ui/ui_anchor.h"

#include "engine/input/driving_buttons.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/arrow_follow_target.h"
#include "play_ui_fixture.h"

using testing_support::PlayUiFixture;

namespace {

// The tests open level 2 through the fixture and read the built tree by path, through the pointers
// in PlayInterface and PlayUI, or by walking the canvas's children. Only the legend test steps the
// runtime after Play, so the others see the state that loading alone leaves. Objects rest hidden
// in two ways, by their active flag or by a scale of zero, and the two are checked apart because
// activating a zero-scaled panel does not show it.
TEST(PlayInterface, RestsAsALevelOpens) {
  struct Case {
    const char* path;
    bool activeSelf;
    float scale;
  };
  // The tutorial panel and its hints are active at scale 0, so growing them is enough to show
  // them, while Skip rests at 1 and appears with its panel. The fail panel also waits at scale 0,
  // but the complete and pause panels are inactive.
  const Case cases[] = {
      {"Canvas", true, 1},
      {"Canvas/LevelDescriptionImage", true, 1},
      {"Canvas/MainPanel", true, 1},
      {"Canvas/MainPanel/PauseButton", false, 1},
      {"Canvas/MainPanel/TimeImage", false, 1},
      {"Canvas/MainPanel/TotalPeopleToRescue", false, 1},
      {"Canvas/MainPanel/ParkingImage", true, 1},
      {"Canvas/TutorialPanel", true, 0},
      {"Canvas/TutorialPanel/TutoriaJoyStick", true, 0},
      {"Canvas/TutorialPanel/TutorialSprint", true, 0},
      {"Canvas/TutorialPanel/TutorialJump", true, 0},
      {"Canvas/TutorialPanel/DragObject", true, 0},
      {"Canvas/TutorialPanel/TutorialRescue", true, 0},
      {"Canvas/TutorialPanel/TutorialTime", true, 0},
      {"Canvas/TutorialPanel/SkipButton", true, 1},
      {"Canvas/MissionFailPanel", true, 0},
      {"Canvas/MissionCompletePanel", false, 1},
      {"Canvas/MissionPausePanel", false, 1},
      {"Canvas/ThirdPersonControls", false, 1},
      {"Canvas/BoatControls", false, 1},
      {"Canvas/BlackIn", false, 1},
      {"Canvas/BlackOut", false, 1},
      {"Canvas/Loading", false, 1},
      {"Canvas/FireWorks1", false, 1},
      {"Canvas/FireWorks2", false, 1},
  };
  PlayUiFixture f;
  f.Play(2);
  for (const Case& c : cases) {
    engine::GameObject& obj = f.At(c.path);
    EXPECT_EQ(obj.ActiveSelf(), c.activeSelf) << c.path;
    EXPECT_EQ(obj.GetTransform().LocalScale(), (engine::Vec3{c.scale, c.scale, c.scale})) << c.path;
  }
  // Play runs no frame after loading the scene, so the first character is typed during the load
  // itself.
  EXPECT_EQ(f.TextAt("Canvas/LevelDescriptionImage/LevelDescriptionText"), "L");
}

TEST(PlayInterface, HandsTheSceneWhatItWires) {
  PlayUiFixture f;
  f.Play(2);
  const game::PlayInterface& in = f.Interface();
  game::PlayUI& ui = f.Ui();
  ASSERT_NE(in.ui, nullptr);
  // Addresses are compared, so an equal-looking copy would not pass. At records a failure for a
  // missing path and returns the canvas instead, hence no null checks here.
  EXPECT_EQ(in.canvas, &f.At("Canvas"));
  EXPECT_EQ(in.canvas->GetComponent<game::PlayUI>(), in.ui);
  EXPECT_EQ(in.thirdPersonControls, &f.At("Canvas/ThirdPersonControls"));
  EXPECT_EQ(in.boatControls, &f.At("Canvas/BoatControls"));
  EXPECT_EQ(in.blackIn, &f.At("Canvas/BlackIn"));
  EXPECT_EQ(in.blackOut, &f.At("Canvas/BlackOut"));
  EXPECT_EQ(in.levelDescriptionImage, &f.At("Canvas/LevelDescriptionImage"));
  EXPECT_EQ(in.levelDescriptionText, ui.LevelDescriptionText);
  ASSERT_NE(in.parkingImage, nullptr);
  EXPECT_EQ(&in.parkingImage->Owner(), &f.At("Canvas/MainPanel/ParkingImage"));
  EXPECT_EQ(in.parkingImage->FillAmount(), 0.0f);
  ASSERT_NE(in.drivingButtons, nullptr);
  EXPECT_EQ(&in.drivingButtons->Owner(), in.canvas);
  EXPECT_FALSE(in.drivingButtons->Enabled());

  // PlayUI's own references point into the same tree.
  EXPECT_EQ(ui.ThirdPersonControls.Get(), in.thirdPersonControls);
  EXPECT_EQ(ui.BoatControls.Get(), in.boatControls);
  EXPECT_EQ(ui.MainPanel.Get(), &f.At("Canvas/MainPanel"));
  EXPECT_EQ(ui.TutoriaJoyStick.Get(), &f.At("Canvas/TutorialPanel/TutoriaJoyStick"));
  EXPECT_EQ(ui.EarningText, f.At("Canvas/MissionCompletePanel/EarningText").GetComponent<engine::Text>());
  EXPECT_GT(ui.EaseTime, 0.1f);
  for (const char* pulsing : {"Canvas/MissionCompletePanel/NextLevelButton", "Canvas/TutorialPanel/SkipButton"})
    EXPECT_NE(f.At(pulsing).GetComponent<game::BubbleFastMine>(), nullptr) << pulsing;
}

// Shows one panel at a time, checks its button and puts the panel back, so that its buttons cannot
// answer a touch meant for the next one. No frame runs inside the loop, so no tween or routine
// moves a panel in between.
TEST(PlayInterface, EveryButtonIsBoundAndTakesATouchAtItsCentreWhenItsPanelShows) {
  struct Case {
    const char* panel;   // shown for the touch, at full size
    const char* button;  // path below the canvas
  };
  const Case cases[] = {
      {"Canvas/MainPanel", "MainPanel/PauseButton"},
      {"Canvas/TutorialPanel", "TutorialPanel/SkipButton"},
      {"Canvas/MissionPausePanel", "MissionPausePanel/ResumeButton"},
      {"Canvas/MissionPausePanel", "MissionPausePanel/RestartButton"},
      {"Canvas/MissionPausePanel", "MissionPausePanel/HomeButton"},
      {"Canvas/MissionCompletePanel", "MissionCompletePanel/NextLevelButton"},
      {"Canvas/MissionCompletePanel", "MissionCompletePanel/RestartButton"},
      {"Canvas/MissionCompletePanel", "MissionCompletePanel/HomeButton"},
      {"Canvas/MissionCompletePanel", "MissionCompletePanel/RateUsButton"},
      {"Canvas/MissionFailPanel", "MissionFailPanel/RestartButton"},
      {"Canvas/MissionFailPanel", "MissionFailPanel/HomeButton"},
  };
  PlayUiFixture f;
  f.Play(2);
  f.At("Canvas/MainPanel/PauseButton").SetActive(true);
  std::vector<engine::Button*> all;
  f.At("Canvas").GetComponentsInChildren(all, true);
  // Ties the table to the tree: the search also counts buttons in closed panels, so a twelfth
  // button without a row here fails.
  EXPECT_EQ(all.size(), std::size(cases));
  for (const Case& c : cases) {
    const std::string path = std::string("Canvas/") + c.button;
    engine::GameObject& panel = f.At(c.panel);
    const bool wasActive = panel.ActiveSelf();
    const engine::Vec3 wasScale = panel.GetTransform().LocalScale();
    panel.SetActive(true);
    panel.GetTransform().SetLocalScale({1, 1, 1});
    auto* button = f.At(path).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    EXPECT_EQ(button->ListenerCount(), 1u) << path;
    // Asks which button lies at that point on the canvas, so a well-bound button with another one
    // over its centre still fails.
    EXPECT_EQ(engine::ButtonAt(engine::CanvasCenter(f.At(path))), button) << path;
    panel.SetActive(wasActive);
    panel.GetTransform().SetLocalScale(wasScale);
  }
}

// The canvas origin is its centre, so x runs from -640 to 640 and y from -360 to 360. A rect 100
// wide centred at x = 600 would reach 650 and fail; centred at 590 it just fits.
TEST(PlayInterface, EverythingSitsOnTheCanvas) {
  PlayUiFixture f;
  f.Play(2);
  std::vector<engine::UiRect*> rects;
  f.At("Canvas").GetComponentsInChildren(rects, true);
  // Without this, an empty search result would let the loop below pass having checked nothing.
  ASSERT_GT(rects.size(), 30u);
  for (engine::UiRect* r : rects) {
    const engine::Vec2 c = engine::CanvasCenter(r->Owner());
    const engine::Vec2 half{r->Size().x / 2, r->Size().y / 2};
    EXPECT_TRUE(c.x - half.x >= -640 && c.x + half.x <= 640 && c.y - half.y >= -360 &&
                c.y + half.y <= 360)
        << r->Owner().Path();
  }
}

// Each legend item is a cap and then its words, in reading order: in a
// right-to-left language the first item stands at the right and its words
// left of its cap. The words are aligned to their reading start, so that
// edge of their box must sit just past their own cap and clear of every cap
// (a right-aligned Arabic caption once began under the next item's cap).
TEST(PlayInterface, TheKeyLegendReadsInTheLanguagesDirectionWithNoWordsUnderACap) {
  for (const char* language : {"en", "ar"}) {
    SCOPED_TRACE(language);
    const bool rtl = std::string(language) == "ar";
    PlayUiFixture f(engine::PlatformKind::Desktop, language);
    f.Play(2);
    f.Frames(2);
    for (const char* group : {"Canvas/ThirdPersonControls/KeyLegend", "Canvas/BoatControls/KeyLegend"}) {
      SCOPED_TRACE(group);
      std::vector<engine::CanvasBox> caps, words;
      // The first missing glyph ends the loop, so a gap in the numbering would leave later items
      // unchecked. Find is used because At would record a failure at the end of the list.
      for (int i = 0; engine::GameObject* glyph = f.Rt().Find(std::string(group) + "/Item" + std::to_string(i) + "Glyph");
           ++i) {
        caps.push_back(engine::RestExtent(*glyph));
        words.push_back(engine::RestExtent(f.At(std::string(group) + "/Item" + std::to_string(i) + "Caption")));
      }
      ASSERT_GE(caps.size(), 3u);
      for (std::size_t i = 0; i < caps.size(); ++i) {
        const float start = rtl ? words[i].max.x : words[i].min.x;
        const float capEdge = rtl ? caps[i].min.x : caps[i].max.x;
        // The gap is 8 units in the reading direction: beside a cap from x = 100 to 140, English
        // words start at 148 and Arabic ones at 92, give or take 0.5.
        EXPECT_NEAR(start, capEdge + (rtl ? -8.0f : 8.0f), 0.5f) << "item " << i;
        for (const engine::CanvasBox& cap : caps) {
          EXPECT_FALSE(start > cap.min.x && start < cap.max.x) << "item " << i;
        }
        if (i > 0) {
          // One check for both directions: in Arabic each cap must lie left of the one before it,
          // in English it must not.
          EXPECT_EQ(caps[i].min.x < caps[i - 1].min.x, rtl) << "item " << i;
        }
      }
    }
  }
}

}  // namespace
