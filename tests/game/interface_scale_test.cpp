// The interface scale as the player meets it: every group of the menu and of
// the play interface stays on the canvas and clear of what lies beside it at
// 200 %, buttons are pressed where they are drawn, and the choice is kept
// under its own key (a bad stored value is named and passed over).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/interface_covers.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_kit.h"
#include "game/ads/banner_ad_manager.h"
#include "game/core/desktop_controls.h"
#include "game/core/pref_keys.h"
#include "game/level_ui/play_ui.h"
#include "menu_fixture.h"
#include "play_ui_fixture.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"

namespace {

using engine::CanvasBox;
using engine::GameObject;
using engine::UiAnchor;

bool CoversTheCanvas(const CanvasBox& b) {
  return b.max.x - b.min.x >= engine::kCanvasSize.x && b.max.y - b.min.y >= engine::kCanvasSize.y;
}

// What fills `container` side by side, looking into the full-canvas layers it holds.
void Content(GameObject& container, std::vector<GameObject*>& out) {
  for (GameObject* c : container.Children()) {
    if (CoversTheCanvas(engine::RestExtent(*c))) Content(*c, out);
    else out.push_back(c);
  }
}

bool Within(const CanvasBox& outer, const CanvasBox& inner) {
  constexpr float kSlack = 0.01f;
  return outer.Contains({inner.min + engine::Vec2{kSlack, kSlack}, inner.max - engine::Vec2{kSlack, kSlack}});
}

CanvasBox GrownExtent(const GameObject& obj) {
  if (const UiAnchor* a = obj.GetComponent<UiAnchor>()) return a->Extent().GrownAbout(a->Anchor(), a->Growth());
  return engine::RestExtent(obj);
}

bool SameGroup(const UiAnchor& a, const GameObject& other) {
  const UiAnchor* b = other.GetComponent<UiAnchor>();
  return b && b->Anchor() == a.Anchor() && b->Extent().min == a.Extent().min && b->Extent().max == a.Extent().max;
}

// At 200 %: each group inside its room and the canvas, still covering what it
// was built to cover, and clear of whatever beside it it was clear of at 100 %:
// the rest of its own panel, and for the panels named in `beside`, what lies
// beside the panel on the canvas too. A layer with a backdrop of its own (a
// dialog, the pause card) covers what is under it by design.
void CheckGroups(engine::Runtime& rt, const std::vector<std::pair<std::string, std::vector<std::string>>>& beside,
                 int& groups) {
  game::ApplyInterfaceScale(rt, 200);
  std::vector<UiAnchor*> anchors;
  for (GameObject* root : rt.GetScenes().Active()->Roots()) root->GetComponentsInChildren(anchors, true);
  for (const UiAnchor* a : anchors) {
    GameObject& member = a->Owner();
    SCOPED_TRACE(member.Path());
    ++groups;
    const CanvasBox grown = a->Extent().GrownAbout(a->Anchor(), a->Growth());
    // The new boat's notice is shown at half its size.
    const float shownAt = member.Name() == "NewVehicleUnlockedMsg" ? 0.5f : 1.0f;
    EXPECT_TRUE(Within(a->Extent(), engine::RestExtent(member, shownAt))) << "what it covers is what its extent says";
    if (a->Growth() > 1) {
      EXPECT_TRUE(Within(a->Room(), grown));
      EXPECT_TRUE(Within(engine::kCanvasBox, grown));
    }
    // A passing notice straight on the canvas (the press-again message)
    // shows over whatever is there, as a toast does.
    if (!member.Parent()->Parent()) continue;
    std::vector<GameObject*> near;
    Content(*member.Parent(), near);
    for (const auto& [panel, extra] : beside)
      if (member.Parent()->Path() == panel)
        for (const std::string& path : extra) {
          GameObject* o = rt.Find(path);
          ASSERT_NE(o, nullptr) << path;
          if (CoversTheCanvas(engine::RestExtent(*o))) Content(*o, near);
          else near.push_back(o);
        }
    for (GameObject* n : near) {
      if (n == &member || SameGroup(*a, *n)) continue;
      if (a->Extent().Overlaps(engine::RestExtent(*n))) continue;
      EXPECT_FALSE(grown.Overlaps(GrownExtent(*n))) << member.Path() << " runs into " << n->Path();
    }
  }
}

TEST(InterfaceScale, EveryGroupStaysOnTheCanvasAndClearOfItsNeighboursAt200) {
  int groups = 0;
  {
    testing_support::MenuFixture m;
    m.Open();
    const std::vector<std::string> previews{"Canvas/CharacterAndCamera", "Canvas/BoatAndCamera"};
    CheckGroups(m.Rt(),
                {{"Canvas/MenuPannel/MainMenuPanel", previews},
                 {"Canvas/MenuPannel/BoatPanel", previews},
                 {"Canvas/MenuPannel/LevelsPanel", previews}},
                groups);
    // A dialog grows until it comes near the canvas' edge, a corner's button
    // until its room ends; a full dialog hardly at all.
    EXPECT_EQ(m.Obj("Canvas/QuitPopUp/Dialog").GetComponent<UiAnchor>()->Growth(), 2.0f);
    EXPECT_GT(m.Obj("Canvas/PrivacyPanel/Dialog").GetComponent<UiAnchor>()->Growth(), 1.4f);
    EXPECT_LT(m.Obj("Canvas/ControlsPanel/Dialog").GetComponent<UiAnchor>()->Growth(), 1.05f);
    EXPECT_GT(m.Obj("Canvas/MenuPannel/MainMenuPanel/SettingsButton").GetComponent<UiAnchor>()->Growth(), 1.8f);
  }
  {
    testing_support::PlayUiFixture f(engine::PlatformKind::Desktop);
    f.Play(2);
    CheckGroups(f.Rt(),
                {{"Canvas/MainPanel",
                  {"Canvas/ThirdPersonControls", "Canvas/BoatControls", "Canvas/LevelDescriptionImage"}}},
                groups);
    EXPECT_GT(f.At("Canvas/MainPanel/PauseButton").GetComponent<UiAnchor>()->Growth(), 1.9f);
    // The pause card grows down from its ribbon; the timer above it and the key legend below stay in sight.
    const CanvasBox card = GrownExtent(f.At("Canvas/MissionPausePanel/Card"));
    EXPECT_GT(card.max.x - card.min.x, 480 * 1.1f);
    EXPECT_FALSE(card.Overlaps(GrownExtent(f.At("Canvas/MainPanel/TimeImage"))));
    EXPECT_FALSE(card.Overlaps(GrownExtent(f.At("Canvas/ThirdPersonControls/KeyLegend"))));
  }
  EXPECT_GE(groups, 30);
}

// The guidance badges along the top of the view and the display's top row:
// at every interface scale, on a 3840 x 2160 window (3 pixels a unit), a
// badge of a target anywhere above the view (level 8's hazards and its end
// zone) keeps clear of the countdown, the rescue counter and Pause.
TEST(InterfaceScale, BadgesAlongTheTopEdgeKeepClearOfTheCountdownAndTheCountersAtEveryScale) {
  testing_support::PlayUiFixture f(engine::PlatformKind::Desktop);
  f.Play(8);
  game::PlayUI::Instance->DisableDescriptionImage();  // the display revealed
  f.Seconds(1);
  ASSERT_TRUE(f.ActiveAt("Canvas/MainPanel/TimeImage"));
  constexpr float kPx = 3;
  const auto toView = [](engine::Vec2 c) { return engine::Vec2{(c.x + 640) * kPx, (360 - c.y) * kPx}; };
  const engine::EdgeIndicator finish({1.0f, 0.85f, 0.1f, 1});
  engine::EdgeIndicator named({1.0f, 0.85f, 0.1f, 1});  // a badge with its word under it
  named.SetCaption("Finish");
  const engine::EdgeIndicator hazard({0.95f, 0.2f, 0.1f, 1}, engine::EdgeIndicator::Style::Warning);
  int placed = 0;
  for (int scale : {100, 125, 150, 175, 200}) {
    SCOPED_TRACE(std::to_string(scale) + " %");
    game::ApplyInterfaceScale(f.Rt(), scale);
    engine::BadgeView view =
        engine::BadgeViewOf({3840, 2160}, {0, 0}, {3840, 2160}, kPx, engine::InterfaceScale::Of(f.Rt()));
    view.topRow = engine::TopRowBoxes(engine::InterfaceCovers(f.Rt()), toView);
    std::vector<std::pair<std::string, engine::KeepClear>> row;
    for (const char* path : {"Canvas/MainPanel/TimeImage", "Canvas/MainPanel/TotalPeopleToRescue",
                             "Canvas/MainPanel/PauseButton"}) {
      // The box itself, grown as its group grows (the group's extent also
      // holds the rescue feedback, drawn only now and then).
      const UiAnchor* anchor = f.At(path).GetComponent<UiAnchor>();
      ASSERT_NE(anchor, nullptr) << path;
      const CanvasBox b = engine::RestExtent(f.At(path)).GrownAbout(anchor->Anchor(), anchor->Growth());
      const engine::Vec2 a = toView({b.min.x, b.max.y}), c = toView({b.max.x, b.min.y});
      row.push_back({path, {a, c}});
    }
    for (const engine::EdgeIndicator* e : {&finish, static_cast<const engine::EdgeIndicator*>(&named), &hazard})
      for (float x = -600; x <= 4440; x += 60) {
        const engine::BadgeLayout l = engine::LayOutBadge(*e, {x, -500}, 0, view);
        ASSERT_FALSE(l.beside);
        ++placed;
        for (const auto& [path, box] : row)
          EXPECT_FALSE(l.boxMin.x < box.max.x && box.min.x < l.boxMax.x && l.boxMin.y < box.max.y &&
                       box.min.y < l.boxMax.y)
              << "a badge for a target above x " << x << " covers " << path;
        EXPECT_LT(l.boxMax.y, 2160 * 0.75f) << "and stays in the top part of the view";
      }
  }
  EXPECT_GT(placed, 1000);
}

GameObject* Named(GameObject& obj, const std::string& name) {
  if (obj.Name() == name && obj.ActiveInHierarchy()) return &obj;
  for (GameObject* c : obj.Children())
    if (GameObject* found = Named(*c, name)) return found;
  return nullptr;
}

// On a phone the ads kit's banner takes the top right corner: Pause waits below
// it at any interface scale, and a touch on Pause reaches Pause, not the banner.
TEST(InterfaceScale, OnAPhonePauseStaysClearOfTheBanner) {
  testing_support::PlayUiFixture f(engine::PlatformKind::Android);
  f.Play(2);
  // The simulated kit's test unit, as the game binary has it.
  game::AdsKit::GetManager<game::BannerAdManager>(game::AdsKit::kObjectName)->SetAdUnitId("sim-banner");
  f.Ui().DisableDescriptionImage();
  f.Seconds(3);  // the banner loads
  GameObject* banner = nullptr;
  for (engine::Scene* scene : {f.Rt().GetScenes().Active(), &f.Rt().GetScenes().Persistent()})
    for (GameObject* root : scene->Roots())
      if (!banner) banner = Named(*root, "Banner");
  ASSERT_NE(banner, nullptr) << "the reveal shows a banner on a phone";
  GameObject& pause = f.At("Canvas/MainPanel/PauseButton");
  ASSERT_TRUE(pause.ActiveInHierarchy());
  for (int percent : {100, 200}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    game::ApplyInterfaceScale(f.Rt(), percent);
    EXPECT_FALSE(GrownExtent(pause).Overlaps(engine::RestExtent(*banner)));
    EXPECT_EQ(engine::ButtonAt(engine::CanvasCenter(pause)), pause.GetComponent<engine::Button>());
  }
}

// The game in this process, driven by scenario lines as the headless front end runs them.
struct Driven {
  explicit Driven(const std::filesystem::path& data) : harness(Setup(), data), driver(harness.Rt(), 30) {
    driver.RunFrames(1);
  }
  static game::RunSetup Setup() {
    game::RunSetup setup;
    setup.game.assetsDir = RB_ASSETS_DIR;
    return setup;
  }
  void Run(const std::string& script) {
    std::istringstream in(script);
    std::string error;
    ASSERT_EQ(driver.Run(engine::ParseScenario(in), error), 0) << error;
  }
  engine::Runtime& Rt() { return harness.Rt(); }
  testing_support::GameHarness harness;
  engine::HeadlessDriver driver;
};

TEST(InterfaceScale, TheChoiceAppliesAtOnceSurvivesARestartAndABadStoredValueIsNamed) {
  testing_support::TempDir data;
  const std::string kSize = "Canvas/ControlsPanel/Dialog/ScaleButton/Text";
  {
    Driven g(data.Path());
    EXPECT_EQ(game::CurrentInterfaceScale(g.Rt()), 100) << "nothing stored, no display: 100 %";
    g.Run("wait 4\npress OnAcceptClick\nwait 1\npress OnSettingsButtonClicked\nwait 1\n"
          "press OnControlsButtonClicked\nwait 0.2\n");
    EXPECT_EQ(g.Rt().Find(kSize)->GetComponent<engine::Text>()->GetText(), "Size: 100 %");
    GameObject& back = *g.Rt().Find("Canvas/ControlsPanel/Dialog/ControlsBackButton");
    const engine::Vec2 before = engine::CanvasCenter(back);
    g.Run("press OnScaleClicked\npress OnScaleClicked\n");
    EXPECT_EQ(game::CurrentInterfaceScale(g.Rt()), 150) << "at once";
    EXPECT_EQ(g.Rt().Find(kSize)->GetComponent<engine::Text>()->GetText(), "Size: 150 %");
    // The page itself fills the canvas already and hardly grows; the settings under it do.
    EXPECT_LT((engine::CanvasCenter(back) - before).Length(), 5.0f);
    EXPECT_GT(g.Rt().Find("Canvas/SettingsPanel/Dialog")->GetComponent<UiAnchor>()->Growth(), 1.1f);
    g.Run("press OnControlsBackClicked\nkey back\nwait 1\n");
    // The main menu's Settings is pressed where it is drawn now.
    GameObject& settings = *g.Rt().Find("Canvas/MenuPannel/MainMenuPanel/SettingsButton");
    const engine::Vec2 at = engine::CanvasCenter(settings);
    EXPECT_LT(at.x, 560 - 20) << "grown inward from its corner";
    EXPECT_EQ(engine::ButtonAt(at), settings.GetComponent<engine::Button>());
    g.Run("press OnSettingsButtonClicked\nwait 1\nquit\n");
    // Only the desktop's own key was written for it; the settings' six never.
    for (const engine::Json& e : g.harness.EventsOf("pref_set")) EXPECT_NE(e["key"].get<std::string>()[0], '_');
  }
  {
    Driven g(data.Path());
    EXPECT_EQ(game::CurrentInterfaceScale(g.Rt()), 150) << "kept for the next launch";
    EXPECT_EQ(g.Rt().FindService<engine::Preferences>()->GetInt(game::PrefKeys::DESKTOP_UI_SCALE, 0), 150);
  }
  for (int bad : {130, 0, 250, -100}) {
    {
      engine::Runtime rt;
      auto prefs = engine::Preferences::Open(data.Path() / "prefs.sqlite3", rt.GetLog(), nullptr);
      prefs->SetInt(game::PrefKeys::DESKTOP_UI_SCALE, bad);
      prefs->Flush();
    }
    Driven g(data.Path());
    EXPECT_EQ(game::CurrentInterfaceScale(g.Rt()), 100) << bad;
    bool named = false;
    for (const engine::Json& e : g.harness.EventsOf("log"))
      named = named || (e["text"].get<std::string>().find("desktop.ui.scale holds " + std::to_string(bad)) !=
                        std::string::npos);
    EXPECT_TRUE(named) << bad;
  }
}

TEST(InterfaceScale, TheDisplaysDensityPicksTheDefaultAndTheStepsGoRound) {
  const struct {
    float dpi;
    int percent;
  } cases[] = {{0, 100}, {-1, 100}, {std::nanf(""), 100}, {72, 100}, {96, 100}, {110, 100}, {120, 125},
               {144, 150}, {168, 175}, {192, 200}, {400, 200}, {1e9f, 100}};
  for (const auto& c : cases) EXPECT_EQ(game::DefaultInterfaceScale(c.dpi), c.percent) << c.dpi;
  const int steps[][2] = {{100, 125}, {125, 150}, {175, 200}, {200, 100}};
  for (const auto& s : steps) EXPECT_EQ(game::NextInterfaceScale(s[0]), s[1]) << s[0];
}

}  // namespace
