// Touch targets on a phone: every control on screen at least 48 dp square
// with 8 dp between any two, on a 360 × 640 dp screen held sideways (640 × 360
// dp: the 1280 × 720 canvas at two canvas units a dp). The play interface in
// each state a level shows them (on foot, each driving mode, the tutorial, the
// pause card and the two outcome cards), and every screen of the menu, each of
// its pages, pop-ups and notices, the more-games window and an ad's close
// control, at the interface scale's least and most (what grows must not run
// into its neighbour); there every control must also lie wholly on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/hold_button.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/touch_joystick.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_view.h"
#include "game/menu/assists_view.h"
#include "game/menu/controls_view.h"
#include "game/promo/self_cross_promotion_handler.h"
#include "menu_fixture.h"
#include "play_ui_fixture.h"

namespace {

constexpr float kUnitsPerDp = 1280.0f / 640.0f;
constexpr float kLeastSide = 48 * kUnitsPerDp, kLeastGap = 8 * kUnitsPerDp;

struct Target {
  std::string path;
  engine::Vec2 min, max;
};

bool IsControl(const engine::GameObject& o) {
  return o.GetComponent<engine::Button>() || o.GetComponent<engine::HoldButton>() ||
         o.GetComponent<engine::TouchJoystick>() || o.GetComponent<engine::SteeringWheel>() ||
         o.GetComponent<engine::Slider>();
}

Target Box(const engine::GameObject& o, const engine::UiRect& rect) {
  const engine::Vec2 c = engine::CanvasCenter(o), half = rect.CanvasSize() * 0.5f;
  return {o.Path(), c - half, c + half};
}

void Collect(const engine::GameObject& o, std::vector<Target>& out) {
  if (!o.ActiveInHierarchy() || engine::CanvasScale(o).x <= 0) return;
  if (IsControl(o))
    if (const auto* rect = o.GetComponent<engine::UiRect>()) {
      out.push_back(Box(o, *rect));
      return;
    }
  for (const engine::GameObject* child : o.Children()) Collect(*child, out);
}

// Whether a finger at the control's centre reaches it (a disabled one too: it
// stands where it stands), rather than a pop-up's backdrop over it or nothing,
// for a panel slid off the screen.
bool Reached(const engine::GameObject& o) {
  const engine::UiHit hit = engine::HitTest(engine::CanvasCenter(o));
  for (const engine::GameObject* p = hit.object; p; p = p->Parent())
    if (p->GetComponent<engine::Button>() || p->GetComponent<engine::Slider>()) return p == &o;
  return false;
}

// The menu's controls a finger could reach now, wherever they sit: a control
// may hold others (the level list's free space, round its level buttons).
void CollectReached(const engine::GameObject& o, std::vector<Target>& out) {
  if (!o.ActiveInHierarchy() || engine::CanvasScale(o).x <= 0) return;
  if (IsControl(o) && Reached(o))
    if (const auto* rect = o.GetComponent<engine::UiRect>()) out.push_back(Box(o, *rect));
  for (const engine::GameObject* child : o.Children()) CollectReached(*child, out);
}

// What is too small, and which pairs stand too close, among `targets`.
std::vector<std::string> Faults(const std::vector<Target>& targets) {
  std::vector<std::string> faults;
  for (const Target& t : targets) {
    const engine::Vec2 size = t.max - t.min;
    if (size.x + 0.01f < kLeastSide || size.y + 0.01f < kLeastSide)
      faults.push_back(t.path + " is " + std::to_string(int(size.x / kUnitsPerDp)) + " x " +
                       std::to_string(int(size.y / kUnitsPerDp)) + " dp");
  }
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Target &a = targets[i], &b = targets[j];
      const float gapX = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
      const float gapY = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
      if (std::max(gapX, gapY) + 0.01f < kLeastGap)
        faults.push_back(a.path + " and " + b.path + " are " + std::to_string(int(std::max(gapX, gapY) / kUnitsPerDp)) +
                         " dp apart");
    }
  return faults;
}

std::vector<std::string> Faults(const engine::GameObject& root) {
  std::vector<Target> targets;
  Collect(root, targets);
  return Faults(targets);
}

// Each state of the play interface a phone shows: what is up, and where its
// controls are looked for.
TEST(TouchTargets, EveryControlOfThePlayInterfaceOnAPhoneIsLargeEnoughAndApart) {
  using Mode = engine::MobileControlMode;
  const struct {
    const char* name;
    int level;
    std::function<void(testing_support::PlayUiFixture&)> show;
  } cases[] = {
      {"on foot", 2, [](auto& f) { game::SetActive(f.Ui().ThirdPersonControls, true); }},
      {"the tutorial", 1, [](auto&) {}},
      {"paused", 2, [](auto& f) { f.Ui().OnPauseClick(); }},
      {"failed", 2, [](auto& f) { f.Ui().LevelFail(); }},
      {"complete", 2, [](auto& f) { f.Ui().LevelComplete(); }},
  };
  for (const auto& c : cases) {
    testing_support::PlayUiFixture f(engine::PlatformKind::Android);
    f.Play(c.level);
    f.Ui().DisableDescriptionImage();
    c.show(f);
    f.Seconds(3);
    EXPECT_EQ(Faults(f.At("Canvas")), std::vector<std::string>{}) << c.name;
  }
  for (Mode mode : {Mode::ArrowButtons, Mode::SteeringWheel, Mode::Tilt, Mode::Joystick}) {
    testing_support::PlayUiFixture f(engine::PlatformKind::Android);
    f.Play(2);
    f.Ui().DisableDescriptionImage();
    engine::GameObject* group = f.Interface().drivingButtons->Group(mode);
    ASSERT_NE(group, nullptr);
    game::SetActive(f.Ui().BoatControls, true);
    for (Mode other : {Mode::ArrowButtons, Mode::SteeringWheel, Mode::Tilt, Mode::Joystick})
      f.Interface().drivingButtons->Group(other)->SetActive(other == mode);
    f.Seconds(1);
    EXPECT_EQ(Faults(f.At("Canvas")), std::vector<std::string>{}) << engine::ToString(mode);
  }
}

}  // namespace

namespace {

// The menu's screens as a player meets them on a first run, from the privacy
// notice to the loading panel: each opened the way the menu opens it, left a
// second to settle, then measured; off the screen counts as a fault too.
game::RunSetup Phone() {
  game::RunSetup phone;
  phone.platform = engine::PlatformKind::Android;
  phone.game.adsWaitForViewer = true;  // the video's close control stays until pressed
  return phone;
}

// At the interface scale `scale` (percent).
void WalkTheMenuOnAPhone(int scale) {
  game::RunSetup setup = Phone();
  setup.interfaceScale = scale;
  testing_support::MenuFixture m(setup);
  game::MainView* view = nullptr;
  auto on = [&](auto&& open) {
    open();
    m.Seconds(1);
  };
  auto assists = [&] { return view->Assists; };
  auto controls = [&] { return view->Controls; };
  const struct {
    const char* name;
    std::function<void()> open;
  } screens[] = {
      {"the first-run privacy notice", [] {}},
      {"the main menu", [&] { view->OnAcceptClick(); }},
      {"press back again", [&] { engine::GetInput().PressBack(); }},
      {"the privacy notice", [&] {
         m.Seconds(3);
         view->OnPrivacyPolicyButtonClicked();
       }},
      {"the settings", [&] {
         view->OnAcceptClick();
         view->OnSettingsButtonClicked();
       }},
      {"the Controls page", [&] { controls()->OnControlsButtonClicked(); }},
      {"the Controls page's second page", [&] { ASSERT_TRUE(m.Press("Canvas/ControlsPanel/Dialog/NextPageButton")); }},
      {"the Controls page's last page", [&] { ASSERT_TRUE(m.Press("Canvas/ControlsPanel/Dialog/NextPageButton")); }},
      {"the Assists page", [&] {
         controls()->OnControlsBackClicked();
         assists()->OnAssistsButtonClicked();
       }},
      {"the Assists page's second page", [&] { ASSERT_TRUE(m.Press("Canvas/AssistsPanel/Dialog/NextPageButton")); }},
      {"the free-cash prompt", [&] {
         assists()->OnAssistsBackClicked();
         view->OnSaveSettingsButtonClick();
         view->OnFreeCashClicked();
       }},
      {"a rewarded video's close control", [&] {
         view->OnWatchAdClicked();
         m.Seconds(6);
       }},
      {"the quit question", [&] {
         engine::GameObject* close = nullptr;
         for (engine::GameObject* ad : m.Rt().GetScenes().Persistent().Roots())
           if (engine::GameObject* found = ad->Find(std::string("RewardedAd/") + game::AdView::kCloseButton))
             close = found;
         ASSERT_TRUE(close && close->ActiveInHierarchy()) << "the video has run";
         close->GetComponent<engine::Button>()->Press();
         m.Seconds(1);
         view->OnExitClick();
       }},
      {"the more-games window", [&] {
         view->OnExitYesNoClick(0);
         m.Seconds(1);
         ASSERT_TRUE(m.Press("Canvas/MenuPannel/MainMenuPanel/MoreGamesButton"));
       }},
      {"the more-games window with a game to show", [&] {
         m.Obj("Canvas/SelfCrossPromotion").GetComponent<game::SelfCrossPromotionHandler>()->randomNumberofApps = 0;
       }},
      {"the boats", [&] {
         ASSERT_TRUE(m.Press("Canvas/PromoWindow/OkBtn"));
         view->OnMainMenuPlayButtonClicked();
       }},
      {"a boat for sale", [&] { view->NextButtonClick(); }},
      {"not enough cash", [&] { view->OnBuyButtonYesClicked(); }},
      {"the new boat notice", [&] {
         m.Back();
         m.Gm().UpdateCurrencyStatus(10000);
         view->OnBuyButtonYesClicked();
       }},
      {"the levels", [&] {
         m.Seconds(3);
         view->OnBoatSelectionPlayClicked();
       }},
      {"the loading panel", [&] { view->OnLevelSelectionPlayClicked(); }},
  };
  m.Open();
  view = &m.View();
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    on(screen.open);
    std::vector<Target> targets;
    for (engine::Scene* scene : {m.Rt().GetScenes().Active(), &m.Rt().GetScenes().Persistent()})
      for (const engine::GameObject* root : scene->Roots()) CollectReached(*root, targets);
    std::vector<std::string> faults = Faults(targets);
    for (const Target& t : targets)
      if (t.min.x < -640.01f || t.min.y < -360.01f || t.max.x > 640.01f || t.max.y > 360.01f)
        faults.push_back(t.path + " leaves the screen");
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_FALSE(targets.empty() && std::string(screen.name) != "the loading panel") << "nothing to press";
  }
}

TEST(TouchTargets, EveryControlOfEveryMenuScreenOnAPhoneIsLargeEnoughApartAndOnTheScreen) {
  for (int scale : {100, 200}) {
    SCOPED_TRACE(std::to_string(scale) + " %");
    WalkTheMenuOnAPhone(scale);
  }
}

// A phone's Assists page in two: the keys (and so the pad's d-pad) reach Next
// and Previous from the rows as a finger does, each page shows only its own
// rows and says which it is, and the page opens on its first rows again.
TEST(TouchTargets, APhonesPagedAssistsPageStepsByKeysAndOpensOnItsFirstPage) {
  testing_support::MenuFixture m(Phone());
  m.Open();
  game::MainView& view = m.View();
  view.OnAcceptClick();
  view.OnSettingsButtonClicked();
  m.Seconds(1);
  view.Assists->OnAssistsButtonClicked();
  m.Seconds(0.5);
  const std::string dialog = "Canvas/AssistsPanel/Dialog/";
  auto focused = [&] {
    const engine::GameObject* f = engine::UiNavigation::Of(m.Rt()).Focused();
    return f ? f->Name() : std::string();
  };
  // Up the rows (the first key may only show the focus) until `name` has it, then Confirm.
  auto choose = [&](const std::string& name) {
    for (int i = 0; i < 8 && focused() != name; ++i) {
      engine::GetInput().SetLastDevice(engine::InputDevice::Keyboard);
      engine::GetInput().Press(engine::Key::Up);
      m.Frame();
    }
    ASSERT_EQ(focused(), name);
    engine::GetInput().Press(engine::Key::Confirm);
    m.Frame();
  };
  auto page = [&] { return m.TextOf(dialog + "PageText"); };
  EXPECT_EQ(page(), "1/2");
  EXPECT_TRUE(m.Active(dialog + "Row1Button"));
  EXPECT_FALSE(m.Active(dialog + "Row5Button"));
  EXPECT_FALSE(m.Active(dialog + "PreviousPageButton")) << "nothing before the first page";

  choose("NextPageButton");
  EXPECT_EQ(page(), "2/2");
  EXPECT_FALSE(m.Active(dialog + "Row1Button"));
  for (const char* row : {"Row5Button", "LatchHead", "Row8Button"}) EXPECT_TRUE(m.Active(dialog + row)) << row;
  EXPECT_FALSE(m.Active(dialog + "NextPageButton")) << "nothing after the last page";

  choose("PreviousPageButton");
  EXPECT_EQ(page(), "1/2");
  EXPECT_TRUE(m.Active(dialog + "Row4Button"));

  ASSERT_TRUE(m.Press(dialog + "NextPageButton"));
  m.Back();
  EXPECT_FALSE(m.Active("Canvas/AssistsPanel"));
  view.Assists->OnAssistsButtonClicked();
  m.Frame();
  EXPECT_EQ(page(), "1/2") << "opened again, on its first page";
  EXPECT_TRUE(m.Active(dialog + "Row1Button"));
}

}  // namespace
