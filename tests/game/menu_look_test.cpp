// The menu's look around its behaviour: previews seen only with their own
// panel, the calm that lets the window draw the idle menu slowly, and the
// promotion window that offers only Back when it has nothing to show.
#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_rate_cap.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/desktop_controls.h"
#include "game/core/pref_keys.h"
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

// What the window shows on top at a canvas point: elements are drawn parent
// before children and siblings in order, so the last drawn picture or text
// whose box holds the point (inactive subtrees and scale 0 draw nothing).
const engine::GameObject* DrawnOnTopAt(const engine::GameObject& obj, engine::Vec2 point,
                                       const engine::GameObject* top = nullptr) {
  if (!obj.ActiveInHierarchy()) return top;
  const engine::Vec2 scale = engine::CanvasScale(obj);
  if (scale.x == 0 || scale.y == 0) return top;
  const auto* rect = obj.GetComponent<engine::UiRect>();
  const auto* image = obj.GetComponent<engine::Image>();
  const bool paints = (image && image->GetColor().a > 0) || obj.GetComponent<engine::Text>();
  if (rect && paints && engine::BoxContains(engine::CanvasCenter(obj), rect->Size(), scale, point)) top = &obj;
  for (const auto& child : obj.Children()) top = DrawnOnTopAt(*child, point, top);
  return top;
}

bool Within(const engine::GameObject* o, const engine::GameObject& ancestor) {
  for (; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

// The boat bought, Play pressed at once while its notice still shows: in no
// frame is the notice what a player sees at a level tile or on the mission
// card, while the level panel slides in and after.
TEST(MenuLook, TheNewBoatNoticeNeverShowsOverTheLevelPanel) {
  MenuFixture m;
  m.Open();
  BuyTheSecondBoat(m);
  m.Seconds(0.6);
  engine::GameObject& notice = *m.View().NewVehicleUnlockedMsg.Get();
  ASSERT_GT(notice.GetTransform().LocalScale().x, 0.4f) << "the notice is up";
  ASSERT_TRUE(m.Press(kBoat + "Deal/BoatPlayButton"));
  const engine::GameObject& canvas = m.Obj("Canvas");
  std::vector<const engine::GameObject*> places;
  for (int level = 1; level <= 15; ++level) places.push_back(&m.Obj(Level(level)));
  places.push_back(&m.Obj(kLevels + "Mission"));
  bool seenOverTheBoats = false;
  for (int frame = 0; frame < 180; ++frame) {
    for (const engine::GameObject* place : places) {
      const engine::GameObject* top = DrawnOnTopAt(canvas, engine::CanvasCenter(*place));
      ASSERT_FALSE(Within(top, notice)) << "frame " << frame << ": the notice is drawn over " << place->Path();
    }
    seenOverTheBoats = seenOverTheBoats || Within(DrawnOnTopAt(canvas, engine::CanvasCenter(notice)), notice);
    m.Frame();
  }
  EXPECT_TRUE(seenOverTheBoats) << "the check sees the notice where it is drawn";
  EXPECT_EQ(m.Y(kMenu + "LevelsPanel"), 0) << "the level panel came in";
}

// A best time reads with its unit, and no text of a tile lies under its
// padlock: a locked level can hold one too (played from the command line).
TEST(MenuLook, ATilesBestTimeHasItsUnitAndNoTextOfATileIsUnderItsPadlock) {
  MenuFixture m;
  m.Open();
  engine::Preferences& prefs = *m.Rt().FindService<engine::Preferences>();
  prefs.SetInt(game::PrefKeys::BestTimeKey("Level1", "Boat1"), 53219);
  prefs.SetInt(game::PrefKeys::BestTimeKey("Level12", "Boat1"), 143019);
  m.View().OnAcceptClick();
  m.View().OnMainMenuPlayButtonClicked();
  m.Seconds(0.6);
  ASSERT_TRUE(m.Press(kBoat + "Deal/BoatPlayButton"));
  m.Seconds(0.6);
  EXPECT_EQ(m.TextOf(Level(1) + "/BestTimeText"), "Best 53.21 Sec");
  EXPECT_EQ(m.TextOf(Level(12) + "/BestTimeText"), "Best 143.01 Sec");
  EXPECT_EQ(m.TextOf(Level(2) + "/BestTimeText"), "");
  ASSERT_TRUE(m.Active(Level(12) + "/Lock/Body"));
  for (int level = 1; level <= 15; ++level) {
    // The lock lies over the whole button, so both boxes are in the button's frame.
    engine::GameObject& lock = m.Obj(Level(level) + "/Lock/Body");
    const engine::CanvasBox padlock = engine::RestExtent(lock);
    for (const char* text : {"Number", "LevelStatusText", "BestTimeText"}) {
      const engine::CanvasBox box = engine::RestExtent(m.Obj(Level(level) + "/" + text));
      EXPECT_FALSE(box.Overlaps(padlock)) << "level " << level << ": the padlock covers its " << text;
    }
    // The number's box holds its two digits at the font's own width.
    const engine::CanvasBox number = engine::RestExtent(m.Obj(Level(level) + "/Number"));
    EXPECT_GE(number.max.x - number.min.x, 2 * 0.64f * m.Obj(Level(level) + "/Number").GetComponent<engine::Text>()->FontSize());
  }
}

// Where `obj`'s box is drawn on the canvas, grown as the interface scale grows it.
engine::CanvasBox DrawnBox(const engine::GameObject& obj) {
  const engine::Vec2 c = engine::CanvasCenter(obj), s = engine::CanvasScale(obj);
  const engine::Vec2 half{obj.GetComponent<engine::UiRect>()->Size().x * s.x / 2,
                          obj.GetComponent<engine::UiRect>()->Size().y * s.y / 2};
  return {c - half, c + half};
}

// The Assists page over the settings card, at 100 % and 200 %: its buttons
// (focus frame and all) lie on its card's face, which ends 4 % of the card's
// height above its box (the shadow below it), and no text of the settings
// card under it shows off that face.
TEST(MenuLook, TheAssistsPageKeepsItsButtonsOnItsCardAndTheSettingsCardOutOfSight) {
  for (const int scale : {100, 200}) {
    SCOPED_TRACE(scale);
    MenuFixture m;
    m.Open();
    game::ApplyInterfaceScale(m.Rt(), scale);
    m.View().OnAcceptClick();
    ASSERT_TRUE(m.Press(kMenu + "MainMenuPanel/SettingsButton"));
    m.Seconds(0.6);
    ASSERT_TRUE(m.Press(kSettings + "AssistsButton"));
    m.Seconds(0.3);
    engine::CanvasBox face = DrawnBox(m.Obj("Canvas/AssistsPanel/Dialog"));
    face.min.y += 0.04f * (face.max.y - face.min.y);
    constexpr float kFocusFrame = 8;
    std::vector<engine::Button*> buttons;
    m.Obj("Canvas/AssistsPanel/Dialog").GetComponentsInChildren(buttons);
    ASSERT_FALSE(buttons.empty());
    for (const engine::Button* button : buttons) {
      engine::CanvasBox box = DrawnBox(button->Owner());
      box.min.y -= kFocusFrame;
      EXPECT_GE(box.min.y, face.min.y) << button->Owner().Path() << " runs off the page's card";
    }
    std::vector<engine::Text*> texts;
    m.Obj("Canvas/SettingsPanel").GetComponentsInChildren(texts);
    for (const engine::Text* text : texts) {
      if (text->GetText().empty() || !text->Owner().ActiveInHierarchy()) continue;
      const engine::CanvasBox box = DrawnBox(text->Owner());
      EXPECT_GE(box.min.y, face.min.y) << text->Owner().Path() << " shows below the page";
    }
  }
}

// Keys by the device's own names: the back key is Esc on a desktop, the back
// button on Android, and no word of one on an iPhone, which has none; a
// phone's keyboard has no F11 to make a window full-screen.
TEST(MenuLook, TheMenuNamesKeysAsTheDeviceHasThem) {
  const struct {
    engine::PlatformKind platform;
    const char* pressAgain;
    const char* settingsHint;
    const char* controlsNote;
  } kCases[] = {
      {engine::PlatformKind::Desktop, "Press Esc again to exit", "Back key (Esc) closes without saving",
       "* in the joystick mode. Arrows, Enter, Esc and F11 always work."},
      {engine::PlatformKind::Android, "Press back again to exit", "Back button closes without saving",
       "* in the joystick mode. Arrows, Enter and Esc always work."},
      // No back key, so no press-again message to word.
      {engine::PlatformKind::IPhone, nullptr, "", "* in the joystick mode. Arrows, Enter and Esc always work."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(int(c.platform));
    game::RunSetup setup;
    setup.platform = c.platform;
    MenuFixture m(setup);
    m.Open();
    if (c.pressAgain) {
      EXPECT_EQ(m.TextOf("Canvas/PressAgainMsg/Text"), c.pressAgain);
    }
    EXPECT_EQ(m.TextOf(kSettings + "Hint"), c.settingsHint);
    EXPECT_EQ(m.TextOf("Canvas/ControlsPanel/Dialog/Note"), c.controlsNote);
  }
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
