/*
 * Checks the interface elements without drawing: images, sliders, buttons, hit testing, group
 * growth, the window-to-canvas mapping and the draw rate cap. Objects carry a rectangle and a
 * transform, and a parent's offset and scale carry down to its children, so expected positions are
 * worked out by hand from those numbers. Hit testing takes a canvas point, finds the topmost
 * element that catches presses, and from it the button that should get the press. Canvas
 * coordinates have their origin in the centre with y upwards, reaching 640 to each side and 360 up
 * and down. Growth set by the player is applied on top of the transforms and leaves them
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_rate_cap.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

class UiTest : public ::testing::Test {
 protected:
  // Size and position are in the parent's units. Without a parent the object is a root of the
  // persistent scene, centred on the canvas by default.
  GameObject& Make(const char* name, GameObject* parent = nullptr, Vec2 size = {100, 100},
                   Vec2 at = {0, 0}) {
    GameObject& obj = rt_.GetScenes().Persistent().CreateObject(name, parent);
    obj.AddComponent<UiRect>(size.x, size.y);
    obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
    return obj;
  }
  Runtime rt_;
};

TEST_F(UiTest, FillAmountIsClampedOnEveryWrite) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float written, read;
  };
  auto& image = Make("TimeImage").AddComponent<Image>();
  // NaN has to be handled on its own: it compares false with everything, so an ordinary clamp
  // would let it through. Here it reads back as 0.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 1},
                 Case{inf, 1}, Case{-inf, 0}, Case{std::nanf(""), 0}}) {
    // Starting from 0.5 shows that each write took effect; a rejected write would leave 0.5
    // behind.
    image.SetFillAmount(0.5f);
    image.SetFillAmount(c.written);
    EXPECT_EQ(image.FillAmount(), c.read) << "written " << c.written;
  }
}

TEST_F(UiTest, SliderClampsAndNotifiesOnlyOnChange) {
  auto& slider = Make("MusicSlider").AddComponent<Slider>(-80.0f, 0.0f, 0.0f);
  std::vector<float> heard;
  slider.AddListener([&](float v) { heard.push_back(v); });
  // The heard list is the whole history after the step, so a step that must stay silent repeats
  // the list before it.
  struct Step {
    float set;
    bool notify;
    float value;
    std::vector<float> heard;
  };
  // What counts is the clamped value: -90 becomes -80, which the slider already holds, so nobody
  // is told. The silent write of -10 still changes the value, and NaN ends at the minimum.
  const Step steps[] = {
      {-20, true, -20, {-20}},
      {-20, true, -20, {-20}},
      {-100, true, -80, {-20, -80}},
      {-90, true, -80, {-20, -80}},
      {-10, false, -10, {-20, -80}},
      {5, true, 0, {-20, -80, 0}},
      {std::nanf(""), true, -80, {-20, -80, 0, -80}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    if (s.notify)
      slider.SetValue(s.set);
    else
      slider.SetValueWithoutNotify(s.set);
    EXPECT_EQ(slider.Value(), s.value);
    EXPECT_EQ(heard, s.heard);
  }
  slider.RemoveAllListeners();
  slider.SetValue(-5);
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(slider.Value(), -5);

  auto& unit = Make("Plain").AddComponent<Slider>();
  EXPECT_EQ(unit.MinValue(), 0);
  EXPECT_EQ(unit.MaxValue(), 1);
  unit.SetValue(3);
  EXPECT_EQ(unit.Value(), 1);
}

TEST_F(UiTest, SliderFollowsADragAlongItsWidth) {
  GameObject& panel = Make("Settings", nullptr, {400, 400}, {100, 0});
  panel.GetTransform().SetLocalScale({2, 2, 1});
  // The centre is 100 + 35 * 2 = 170 and the width 100 * 2 = 200, which gives the span.
  GameObject& obj = Make("SoundSlider", &panel, {100, 20}, {35, 0});  // spans x 70..270
  auto& slider = obj.AddComponent<Slider>(-80.0f, 0.0f, 0.0f);
  EXPECT_EQ(SliderAt({170, 0}), &slider);
  struct Case {
    float x, value;
  };
  // x 170 is half-way and gives -40. Points past either end, as when a finger slides off, hold the
  // nearest limit.
  for (Case c : {Case{70, -80}, Case{170, -40}, Case{270, 0}, Case{20, -80}, Case{900, 0}}) {
    EXPECT_TRUE(slider.DragTo({c.x, 5}));
    EXPECT_FLOAT_EQ(slider.Value(), c.value) << "at x " << c.x;
  }
  // A slider that is not interactable refuses the drag and is not found by the lookup either.
  slider.SetInteractable(false);
  EXPECT_FALSE(slider.DragTo({170, 0}));
  EXPECT_EQ(SliderAt({170, 0}), nullptr);
}

TEST_F(UiTest, PressRunsActionsOnlyWhenInteractableActiveAndEnabled) {
  struct Case {
    bool interactable, active, parentActive, enabled, runs;
  };
  // One case with everything on, then each condition switched off alone, so every one is shown to
  // block the press by itself.
  const Case cases[] = {
      {true, true, true, true, true},    {false, true, true, true, false},
      {true, false, true, true, false},  {true, true, false, true, false},
      {true, true, true, false, false},
  };
  for (const Case& c : cases) {
    GameObject& panel = Make("Pause");
    GameObject& obj = Make("Resume", &panel);
    auto& button = obj.AddComponent<Button>();
    int runs = 0;
    button.AddListener([&] { ++runs; });
    button.SetInteractable(c.interactable);
    obj.SetActive(c.active);
    panel.SetActive(c.parentActive);
    button.SetEnabled(c.enabled);
    EXPECT_EQ(button.Press(), c.runs);
    EXPECT_EQ(runs, c.runs ? 1 : 0);
  }
}

TEST_F(UiTest, SetActionReplacesEveryEarlierAction) {
  auto& button = Make("PlayBtn").AddComponent<Button>();
  std::string log;
  button.AddListener([&] { log += "a"; });
  button.AddListener([&] { log += "b"; });
  // The action replaces itself while it runs, so the running one has to survive its own removal.
  // The first press logs "c" and the second only "d".
  button.SetAction([&] {
    log += "c";
    button.SetAction([&] { log += "d"; });
  });
  EXPECT_TRUE(button.Press());
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(log, "cd");
  button.RemoveAllListeners();
  // True means that the button accepted the press, not that an action ran.
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(log, "cd");
}

TEST_F(UiTest, ElementsComposeTheirParentsOffsetsAndScales) {
  GameObject& canvas = Make("Canvas", nullptr, {1280, 720}, {50, 50});
  canvas.GetTransform().SetLocalScale({2, 2, 1});
  GameObject& child = Make("Badge", &canvas, {20, 10}, {100, 0});
  auto* rect = child.GetComponent<UiRect>();
  // The parent's scale applies to the child's offset as well as its size: 50 + 100 * 2 = 250, and
  // 20 by 10 becomes 40 by 20.
  EXPECT_EQ(rect->CanvasCenter(), (Vec2{250, 50}));
  EXPECT_EQ(rect->CanvasSize(), (Vec2{40, 20}));
  // The rectangle spans x 230 to 270 and y 40 to 60, and its edges belong to it.
  EXPECT_TRUE(rect->Contains({270, 60}));
  EXPECT_FALSE(rect->Contains({271, 50}));
  // At scale 0 an element contains no point, not even its own centre, which is how a hidden pop-up
  // lets presses through.
  child.GetTransform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(rect->Contains({250, 50}));
}

// A menu with a play button, a pop-up hidden at scale 0 above it and an
// inactive panel above that, both covering the button.
class HitTestTest : public UiTest {
 protected:
  HitTestTest()
      : canvas_(Make("Canvas", nullptr, {1280, 720})),
        menu_(Make("MainMenu", &canvas_, {1280, 720})),
        play_(Make("Play", &menu_, {200, 80}, {0, -100})),
        icon_(Make("Icon", &play_, {40, 40}, {60, 0})),
        popup_(Make("SettingsPopup", &canvas_, {600, 400})),
        save_(Make("Save", &popup_, {100, 50}, {0, -150})),
        hidden_(Make("LevelsPanel", &canvas_, {1280, 720})),
        locked_(Make("Level2", &hidden_, {200, 80}, {0, -100})) {
    menu_.AddComponent<Image>();
    play_.AddComponent<Image>();
    playButton_ = &play_.AddComponent<Button>();
    playButton_->AddListener([this] { ++plays_; });
    icon_.AddComponent<Image>();
    popup_.AddComponent<Image>();
    // Hidden by scale alone: the object stays active, so only its empty rectangle keeps it out of
    // hit tests.
    popup_.GetTransform().SetLocalScale({0, 0, 0});
    saveButton_ = &save_.AddComponent<Button>();
    hidden_.AddComponent<Image>();
    locked_.AddComponent<Button>();
    hidden_.SetActive(false);
  }
  // Members are initialised in this order, not in that of the initialiser list, so a parent has to
  // stand before its children. Order among siblings also matters: a later one lies on top.
  GameObject &canvas_, &menu_, &play_, &icon_, &popup_, &save_, &hidden_, &locked_;
  Button* playButton_;
  Button* saveButton_;
  int plays_ = 0;
};

TEST_F(HitTestTest, PicksTheTopmostSkippingScaleZeroAndInactive) {
  EXPECT_EQ(ButtonAt({0, -100}), playButton_);
  // The icon is drawn over the button and passes the press on to it.
  EXPECT_EQ(HitTest(Vec2{60, -100}).object, &icon_);
  EXPECT_EQ(ButtonAt({60, -100}), playButton_);
  // The button spans x -100 to 100 and y -140 to -60, so this point is just inside a corner and
  // clear of the icon.
  EXPECT_TRUE(ClickAt({-90, -130}));
  EXPECT_EQ(plays_, 1);
  // The menu's background catches a press beside the button.
  UiHit beside = HitTest(Vec2{300, -100});
  EXPECT_EQ(beside.object, &menu_);
  EXPECT_EQ(beside.button, nullptr);
  EXPECT_FALSE(ClickAt({300, -100}));
  // x 700 lies beyond the canvas edge at 640.
  EXPECT_EQ(HitTest(Vec2{700, 0}).object, nullptr);
}

TEST_F(HitTestTest, AnOpenPopupKeepsPressesFromTheMenuUnderIt) {
  popup_.GetTransform().SetLocalScale({1.01f, 1.01f, 1.01f});
  // The pop-up's own image catches the press, and no button stands above it in the tree, so the
  // menu's button underneath gets nothing.
  EXPECT_EQ(HitTest(Vec2{0, -100}).object, &popup_);
  EXPECT_EQ(ButtonAt({0, -100}), nullptr);
  EXPECT_EQ(ButtonAt({0, -150}), saveButton_);
  // A disabled button still blocks: the hit stays on it and the press is neither taken nor passed
  // on.
  saveButton_->SetInteractable(false);
  EXPECT_EQ(HitTest(Vec2{0, -150}).object, &save_);
  EXPECT_EQ(ButtonAt({0, -150}), nullptr);
  popup_.GetTransform().SetLocalScale({0, 0, 0});
  // The panel is a later sibling than the pop-up, so its button wins where the menu's button also
  // lies.
  hidden_.SetActive(true);
  EXPECT_EQ(ButtonAt({0, -100}), locked_.GetComponent<Button>());
}

TEST_F(HitTestTest, LaterSiblingsAndImagesThatIgnorePressesAreOrderedRight) {
  GameObject& over = Make("Overlay", &menu_, {200, 80}, {50, -100});
  auto& overButton = over.AddComponent<Button>();
  // The overlay spans x -50 to 150 and was made after the play button, so it wins where they
  // overlap; at -90 only the play button is left.
  EXPECT_EQ(ButtonAt({0, -100}), &overButton);
  EXPECT_EQ(ButtonAt({-90, -100}), playButton_);
  GameObject& glow = Make("Glow", &menu_, {1280, 720});
  // The glow lies on top of everything in the menu. Neither its image, told to ignore presses, nor
  // its text may catch one.
  glow.AddComponent<Image>().SetRaycastTarget(false);
  glow.AddComponent<Text>("New");
  EXPECT_EQ(ButtonAt({-90, -100}), playButton_);
}

TEST(UiAnchorTest, AGroupGrowsUntilItsExtentMeetsItsRoom) {
  struct Case {
    const char* what;
    Vec2 anchor;
    CanvasBox extent, room;
    float most;
  };
  // The most is the smallest ratio, over the sides, of the anchor's distance to the room's edge
  // and to the extent's edge, held between 1 and 2. The corner button reaches 640 - 490 = 150 to
  // the left with 640 - 350 = 290 available, so 290 / 150; downwards 220 / 78 leaves more. A side
  // that lies on the anchor, like the card's top, does not move and sets no limit.
  const Case cases[] = {
      {"a corner's button, stopped by its room's far side", {640, 360}, {{490, 282}, {630, 338}},
       {{350, 140}, {640, 360}}, 290.0f / 150.0f},
      {"a dialog that fits twice", {0, 0}, {{-320, -165}, {320, 165}}, kCanvasBox, 2},
      {"a wide dialog, stopped by the canvas' sides", {0, 0}, {{-430, -210}, {430, 210}}, kCanvasBox, 640.0f / 430.0f},
      {"a full-canvas panel", {0, 0}, kCanvasBox, kCanvasBox, 1},
      {"a group already past its room", {0, 0}, {{-100, -100}, {100, 100}}, {{-50, -50}, {50, 50}}, 1},
      {"a card grown from its top edge, downward only", {0, 236}, {{-240, -250}, {240, 236}},
       {{-624, -344}, {624, 236}}, 580.0f / 486.0f},
      {"room to spare: the player's most", {-640, -360}, {{-630, -340}, {-600, -320}}, kCanvasBox, 2},
  };
  for (const Case& c : cases) {
    const UiAnchor anchor(c.anchor, c.extent, c.room);
    EXPECT_FLOAT_EQ(anchor.MostGrowth(), c.most) << c.what;
    const CanvasBox grown = c.extent.GrownAbout(c.anchor, anchor.MostGrowth());
    // A group that starts outside its room cannot be made to fit, and growth never goes below 1,
    // so that case is let through.
    EXPECT_TRUE(c.room.Contains(grown) || anchor.MostGrowth() == 1) << c.what;
  }
  InterfaceScale scale;
  // The player's scale is held between 1 and 2, and NaN falls back to 1.
  for (auto [in, out] : {std::pair{0.5f, 1.0f}, {1.5f, 1.5f}, {7.0f, 2.0f}, {std::nanf(""), 1.0f}}) {
    scale.Set(in);
    EXPECT_EQ(scale.Value(), out) << in;
  }
}

// A corner's button and its icon grow about the corner when the player's scale
// asks: drawn, hit and looked up at the grown place, while the objects' own
// positions and scales (the ones slides and pop-ups move) stay their own.
TEST_F(UiTest, AGrownGroupIsPressedWhereItIsDrawnAndStillSlides) {
  GameObject& canvas = Make("Canvas", nullptr, {1280, 720});
  GameObject& panel = Make("Panel", &canvas, {1280, 720});
  panel.AddComponent<Image>();
  GameObject& settings = Make("Settings", &panel, {140, 56}, {560, 310});
  auto& button = settings.AddComponent<Button>();
  GameObject& icon = Make("Icon", &settings, {40, 40}, {40, 0});
  icon.AddComponent<Image>();
  // The button covers x 490 to 630 and y 282 to 338, as in the first anchor case, so its limit is
  // again 290 / 150, about 1.93.
  AnchorGroup({&settings}, {640, 360}, {{350, 140}, {640, 360}});
  const float g = settings.GetComponent<UiAnchor>()->MostGrowth();
  ASSERT_GT(g, 1.9f);
  ASSERT_LT(g, 2.0f);

  // Without the setting nothing moves.
  EXPECT_EQ(CanvasCenter(settings), (Vec2{560, 310}));
  EXPECT_EQ(ButtonAt({400, 230}), nullptr);
  InterfaceScale::Require(rt_).Set(2);
  EXPECT_EQ(settings.GetComponent<UiAnchor>()->Growth(), g) << "clamped to the room";
  const Vec2 c = CanvasCenter(settings);
  // The centre was 80 left of the corner and 50 below it; growing about the corner multiplies both
  // distances.
  EXPECT_FLOAT_EQ(c.x, 640 - 80 * g);
  EXPECT_FLOAT_EQ(c.y, 360 - 50 * g);
  EXPECT_FLOAT_EQ(settings.GetComponent<UiRect>()->CanvasSize().x, 140 * g);
  EXPECT_EQ(settings.GetTransform().LocalPosition(), (Vec3{560, 310, 0}));
  EXPECT_EQ(settings.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
  // Inside the grown button but outside where it was; and the reverse.
  EXPECT_EQ(ButtonAt({400, 230}), &button);
  // This point was inside the button at its first size. Grown, the button ends 10 * g, about 19,
  // short of the corner at 640, so its right edge is near 621 and the panel gets the press.
  EXPECT_EQ(HitTest(Vec2{625, 335}).object, &panel);
  const Vec2 iconAt = CanvasCenter(icon);
  EXPECT_FLOAT_EQ(iconAt.x, c.x + 40 * g);
  EXPECT_EQ(HitTest(iconAt).object, &icon);
  EXPECT_EQ(ButtonAt(iconAt), &button);

  // The panel slides away and back, the button's own press-pop scales it:
  // both compose with the growth.
  panel.GetTransform().SetLocalPosition({0, -720, 0});
  // The panel's offset is added in full and is not multiplied by the button's growth.
  EXPECT_FLOAT_EQ(CanvasCenter(settings).y, c.y - 720);
  panel.GetTransform().SetLocalPosition({0, 0, 0});
  settings.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  // The object's own scale and the growth multiply: 140 * 0.5 * g. The object scales about its own
  // centre, so that stays put.
  EXPECT_FLOAT_EQ(settings.GetComponent<UiRect>()->CanvasSize().x, 70 * g);
  EXPECT_EQ(CanvasCenter(settings), c);
  settings.GetTransform().SetLocalScale({1, 1, 1});
  // Below the group's limit the player's scale is used as it is.
  InterfaceScale::Require(rt_).Set(1.5f);
  EXPECT_EQ(settings.GetComponent<UiAnchor>()->Growth(), 1.5f);
  EXPECT_FLOAT_EQ(CanvasCenter(settings).x, 640 - 80 * 1.5f);
}

TEST(CanvasTest, WindowPixelsMapToTheCentredCanvas) {
  // This window is 1.5 times the 1280 by 720 canvas. Window y runs downwards and canvas y upwards,
  // so the window's top left is (-640, 360).
  const Vec2 window{1920, 1080};
  EXPECT_EQ(WindowToCanvas({960, 540}, window), (Vec2{0, 0}));
  EXPECT_EQ(WindowToCanvas({0, 0}, window), (Vec2{-640, 360}));
  EXPECT_EQ(CanvasToWindow({640, -360}, window), (Vec2{1920, 1080}));
  // A taller window letterboxes the canvas above and below.
  const Vec2 tall{1280, 1000};
  // The canvas fits the width at scale 1 and leaves (1000 - 720) / 2 = 140 pixels above it, so
  // window y 140 is its top edge.
  EXPECT_EQ(WindowToCanvas({0, 140}, tall), (Vec2{-640, 360}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A letterboxed window maps its borders to points off the canvas; a press
// there reaches nothing, even an element drawn out past the canvas edge.
TEST_F(UiTest, APressOffTheCanvasReachesNothing) {
  GameObject& wide = Make("SlidingPanel", nullptr, {3000, 720});
  wide.AddComponent<Image>();
  // The button's centre is at x 800, past the edge at 640, though its panel reaches out to 1500.
  Make("Far", &wide, {200, 80}, {800, 0}).AddComponent<Button>();
  EXPECT_EQ(HitTest(Vec2{640, 360}).object, &wide) << "the corner is on the canvas";
  // The edge itself still counts as canvas; one unit further does not.
  EXPECT_EQ(HitTest(Vec2{641, 0}).object, nullptr);
  EXPECT_EQ(HitTest(Vec2{0, -361}).object, nullptr);
  EXPECT_EQ(ButtonAt({800, 0}), nullptr);
}

TEST_F(UiTest, TheSlowestLiveDrawRateCapWinsAndNoneOrZeroAsksForNothing) {
  EXPECT_EQ(FindDrawRateCap(rt_), 0);
  GameObject& calm = Make("Calm");
  auto& cap = calm.AddComponent<DrawRateCap>(12);
  GameObject& calmer = Make("Calmer", &calm);
  calmer.AddComponent<DrawRateCap>(4);
  // 0 means no cap. Taken as a number it would be the lowest and beat the real caps.
  Make("Busy").AddComponent<DrawRateCap>(0);
  EXPECT_EQ(FindDrawRateCap(rt_), 4);
  // A cap on an inactive object no longer counts, so the next lowest, 12, applies.
  calmer.SetActive(false);
  EXPECT_EQ(FindDrawRateCap(rt_), 12);
  // A negative rate is stored as 0, which leaves no active cap that asks for anything.
  cap.SetFramesPerSecond(-3);
  EXPECT_EQ(cap.FramesPerSecond(), 0);
  EXPECT_EQ(FindDrawRateCap(rt_), 0);
}

}  // namespace
}  // namespace engine
