// LevelSelection and SettingsView, which the game does not place, each on a
// scene of its own beside MainView's counterpart, step by step, with what each
// of the two does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/menu/level_selection.h"
#include "game/menu/main_view.h"
#include "game/menu/settings_view.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "support/temp_dir.h"

namespace {

using engine::GameObject;

// Builds small scenes by hand and checks two menu components against the same steps. A test gives
// OwnScene a callback that creates the objects; the constructor starts the services, and Load()
// runs the callback, so pointers handed out through Lists or Panels are null before Load(). State
// set on the GameManager between the two is what the components start from. The level test puts
// both components in one scene with one GameManager, so the order of their fills matters; the
// settings test makes a fresh OwnScene, and so an empty store, for each Side. Expected values
// stand in one column per side.
enum class Side { MainView, Own };

// A runtime with the game's services, whose second scene `build` fills.
class OwnScene {
 public:
  explicit OwnScene(std::function<void(engine::Scene&)> build) {
    rt_ = std::make_unique<engine::Runtime>();
    // Subscribed before the services are installed, so writes made during start-up are recorded
    // too. The callback keeps `this`, which holds because the class can be neither copied nor
    // moved.
    rt_->GetEvents().Subscribe([this](const engine::Json& e) { events_.push_back(e); });
    game::RunSetup setup;
    setup.dataDir = dir_.Path();
    game::InstallServices(*rt_, setup);
    // The scene list keeps its own copy of `build`, which runs only when "Own" is loaded.
    rt_->GetScenes().SetBuildList({{"Services", [](engine::Scene& s) { game::PlaceServices(s, {}); }},
                       {"Own", [build](engine::Scene& s) { build(s); }}});
    rt_->GetScenes().LoadImmediate("Services");
    rt_->Frame(0);  // the game state starts and builds the catalogue
  }
  // Members die in reverse order, which would destroy events_ before the runtime. Resetting the
  // runtime here lets whatever it still publishes while closing land in a living vector, with the
  // data directory still in place.
  ~OwnScene() { rt_.reset(); }
  void Load() {
    rt_->GetScenes().LoadImmediate("Own");
    Frame();
  }
  // Input is cleared after the frame, not before it, so a press made by Back() is seen by exactly
  // one frame.
  void Frame() {
    rt_->Frame(1.0 / 60);
    engine::GetInput().BeginFrame();
  }
  void Back() {
    engine::GetInput().PressBack();
    Frame();
  }
  game::GameManager& Gm() { return *game::GameManager::Instance; }
  engine::Preferences& Prefs() { return *rt_->FindService<engine::Preferences>(); }
  // Reads the recorded events and not the store, so it counts the writes in order, where Prefs()
  // would show only the last value.
  std::vector<engine::Json> Stored(const std::string& key) const {
    std::vector<engine::Json> out;
    for (const auto& e : events_)
      if (e["type"] == "pref_set" && e["key"] == key) out.push_back(e["value"]);
    return out;
  }
  float Mixer(const char* parameter) {
    // 999 is no level a test expects, so a parameter that is not filled in cannot pass for 0 or
    // -12.
    float v = 999;
    rt_->FindService<engine::AudioMixer>()->GetFloat(parameter, v);
    return v;
  }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<engine::Runtime> rt_;
  std::vector<engine::Json> events_;
};

// Level n stands at index n - 1 in both lists.
struct LevelList {
  game::ObjRefs buttons, glows;
};

// Fifteen buttons as the scene has them: not interactable, "Lock" shown, the
// status reading "Locked", every glow off but the fifth.
LevelList MakeLevels(engine::Scene& s, GameObject& parent, const std::function<void(int)>& press) {
  LevelList out;
  for (int level = 1; level <= 15; ++level) {
    GameObject& b = s.CreateObject("Level" + std::to_string(level), &parent);
    auto& button = b.AddComponent<engine::Button>();
    button.SetInteractable(false);
    // `press` and `level` are copied: the action runs long after this call, when the reference
    // parameter and the loop variable are gone.
    button.SetAction([press, level] { press(level); });
    s.CreateObject("Lock", &b);
    s.CreateObject("LevelStatusText", &b).AddComponent<engine::Text>("Locked");
    // The fifth glow starts on so that the rows can tell "switch one glow on" from "switch the
    // others off first".
    out.glows.push_back(&s.CreateObject("Glow", &b, level == 5));
    out.buttons.push_back(&b);
  }
  return out;
}

struct Lists {
  game::MainView* view = nullptr;
  game::LevelSelection* own = nullptr;
};

// Levels 1 to 3 unlocked. MainView's list is filled the way the menu fills it
// when the level panel opens; LevelSelection fills its own when created.
TEST(LevelListsCompared, EachDoesItsOwnStepsOfTheSameFill) {
  Lists lists;
  OwnScene scene([&lists](engine::Scene& s) {
    // Created inactive, so the fields below are wired before the component comes to life; the test
    // activates each root itself, one after the other.
    GameObject& menu = s.CreateObject("Menu", nullptr, false);
    auto& view = menu.AddComponent<game::MainView>();
    const LevelList mine = MakeLevels(s, menu, [&view](int l) { view.OnLevelButtonClick(l); });
    view.Levels = mine.buttons;
    view.LevelButtonGlow = mine.glows;
    view.HandPng = &s.CreateObject("HandPng", &menu);
    view.LevelsDescriptionText = &s.CreateObject("Description", &menu).AddComponent<engine::Text>();
    lists.view = &view;

    GameObject& own = s.CreateObject("Own", nullptr, false);
    auto& selection = own.AddComponent<game::LevelSelection>();
    const LevelList theirs = MakeLevels(s, own, [&selection](int l) { selection.OnLevelButtonClick(l); });
    selection.Levels = theirs.buttons;
    selection.LevelButtonGlow = theirs.glows;
    // The "?" must be replaced by the component, so the "0" checked later is known to have been
    // written.
    selection.CurrencyText = &s.CreateObject("Currency", &own).AddComponent<engine::Text>("?");
    lists.own = &selection;
  });
  game::GameManager* gm = game::GameManager::Instance;
  // With 700 here, the "0" expected in CurrencyText shows that LevelSelection does not display
  // this balance.
  gm->Currency = 700;
  // Entries 0 to 2 are levels 1 to 3, so k, the number of unlocked levels, is 3 and k - 1 = 2 is
  // the index of level 3.
  for (int i = 0; i < 3; ++i) gm->LevelsDataList[std::size_t(i)]->IsLocked = false;
  scene.Load();
  GameObject& menu = lists.view->Owner();
  GameObject& own = lists.own->Owner();
  menu.SetActive(true);
  lists.view->SetLevelsData();
  // What the view selected is overwritten by the list's own fill, which comes
  // later; each selection is checked right after its own fill.
  EXPECT_EQ(gm->SelectedLevel->Id, 3);
  // Without this, the Id 3 expected after LevelSelection's fill could be left over from
  // MainView's.
  gm->SelectedLevel = nullptr;
  own.SetActive(true);  // created now: it fills its list
  scene.Frame();

  auto status = [](GameObject& root, int level) {
    return root.Find("Level" + std::to_string(level) + "/LevelStatusText")->GetComponent<engine::Text>()->GetText();
  };
  auto glowOn = [](GameObject& root, int level) {
    return root.Find("Level" + std::to_string(level) + "/Glow")->ActiveSelf();
  };
  // One observed fact and its expected value on each side. JSON lets flags, numbers, texts and
  // lists share one table.
  struct Row {
    const char* step;
    std::function<engine::Json(GameObject&, Side)> observe;
    engine::Json mainView, own;
  };
  // Where the two columns differ, MainView does the step and LevelSelection leaves the object as
  // MakeLevels built it: the status stays "Locked", glow 5 stays on and the scale stays one.
  const Row rows[] = {
      {"unlocked look: interactable, Lock hidden",
       [](GameObject& r, Side) {
         // Level 2 is unlocked and level 4 is the first locked one, so the expected triple is
         // true, false, false.
         return engine::Json{r.Find("Level2")->GetComponent<engine::Button>()->Interactable(),
                             r.Find("Level2/Lock")->ActiveSelf(),
                             r.Find("Level4")->GetComponent<engine::Button>()->Interactable()};
       },
       {true, false, false}, {true, false, false}},
      {"\"Completed\" on unlocked levels", [&](GameObject& r, Side) { return engine::Json(status(r, 2)); },
       "Completed", "Locked"},
      {"MaxLevelUnlockedIndex is k - 1",
       [&](GameObject&, Side side) {
         return engine::Json(side == Side::MainView ? lists.view->MaxLevelUnlockedIndex
                                                    : lists.own->MaxLevelUnlockedIndex);
       },
       2, 2},
      {"glow k - 1 on", [&](GameObject& r, Side) { return engine::Json(glowOn(r, 3)); }, true, true},
      {"every other glow off first", [&](GameObject& r, Side) { return engine::Json(glowOn(r, 5)); }, false, true},
      {"\"New\" on button k - 1", [&](GameObject& r, Side) { return engine::Json(status(r, 3)); }, "New", "Locked"},
      {"endless shake of button k - 1",
       [](GameObject& r, Side) { return engine::Json(r.Find("Level3")->GetTransform().LocalScale() != engine::Vec3::One()); },
       true, false},
  };
  scene.Frame();
  for (const Row& row : rows) {
    EXPECT_EQ(row.observe(menu, Side::MainView), row.mainView) << "MainView: " << row.step;
    EXPECT_EQ(row.observe(own, Side::Own), row.own) << "LevelSelection: " << row.step;
  }
  EXPECT_EQ(gm->SelectedLevel->Id, 3) << "LevelSelection selects entry k - 1";
  EXPECT_EQ(lists.own->CurrencyText->GetText(), "0") << "\"KRBN_Curreny\", which nothing writes";
  EXPECT_EQ(lists.view->LevelsDescriptionText->GetText(), gm->LevelsDataList[2]->Description);

  // A click on level 2: both select it, put every glow out but its own, log its
  // Id and click; only MainView hides the hint and shows the description.
  for (Side side : {Side::MainView, Side::Own}) {
    GameObject& root = side == Side::MainView ? menu : own;
    // The text and the hint are set again for each side; otherwise MainView's click in the first
    // round would still show in the second.
    lists.view->LevelsDescriptionText->SetText("-");
    game::SetActive(lists.view->HandPng, true);
    ASSERT_TRUE(root.Find("Level2")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(gm->SelectedLevel->Id, 2);
    // MainView arrives here with glow 3 on, LevelSelection with 3 and 5; after the click only
    // level 2's may be lit.
    for (int level = 1; level <= 15; ++level) EXPECT_EQ(glowOn(root, level), level == 2) << level;
    EXPECT_EQ(game::IsActive(lists.view->HandPng), side != Side::MainView);
    EXPECT_EQ(lists.view->LevelsDescriptionText->GetText() != "-", side == Side::MainView);
  }
}

// Just one pointer is set, and the test tells the sides apart by whether `view` is null.
struct Panels {
  game::MainView* view = nullptr;
  game::SettingsView* own = nullptr;
};

// One settings screen on the scene, from an empty store.
Panels BuildSettings(engine::Scene& s, Side side) {
  Panels out;
  auto slider = [&s](GameObject& parent, const char* name) {
    // The -5 is neither of the volumes expected from an empty store, 0 and 1, so a view that
    // leaves its slider alone fails.
    return &s.CreateObject(name, &parent).AddComponent<engine::Slider>(-80.0f, 1.0f, -5.0f);
  };
  if (side == Side::MainView) {
    GameObject& root = s.CreateObject("Menu");
    auto& view = root.AddComponent<game::MainView>();
    GameObject& panel = s.CreateObject("SettingsPanel", &root);
    view.SettingsPanel = &panel;
    view.BgMusicVolume = slider(panel, "BgMusicVolume");
    view.SoundVolume = slider(panel, "SoundVolume");
    view.GraphicsText = &s.CreateObject("GraphicsText", &panel).AddComponent<engine::Text>("Medium");
    view.SteeringGlow = &s.CreateObject("SteeringGlow", &panel, false);
    view.ArrowGlow = &s.CreateObject("ArrowGlow", &panel, false);
    view.TiltGlow = &s.CreateObject("TiltGlow", &panel, false);
    out.view = &view;
  } else {
    GameObject& root = s.CreateObject("Own");
    auto& own = root.AddComponent<game::SettingsView>();
    GameObject& panel = s.CreateObject("settingsPanel", &root);
    own.settingsPanel = &panel;
    own.bgMusicVolume = slider(panel, "bgMusicVolume");
    own.soundVolume = slider(panel, "soundVolume");
    own.steeringWheelGlow = &s.CreateObject("steeringWheelGlow", &panel, false);
    own.arrowButtonsGlow = &s.CreateObject("arrowButtonsGlow", &panel, false);
    own.joyStickGlow = &s.CreateObject("joyStickGlow", &panel, false);
    own.currency = &s.CreateObject("currency", &panel).AddComponent<engine::Text>();
    out.own = &own;
  }
  return out;
}

// "none" means that no mode has been applied. The SettingsView round expects it right after the
// MainView round ended on "Tilt", so a mode must not outlive its runtime.
std::string ModeName() {
  auto mode = engine::GetMobileControlMode();
  return mode ? std::string(engine::ToString(*mode)) : "none";
}

TEST(SettingsCompared, MainViewPreviewsAndSavesSettingsViewStoresEachChangeAtOnce) {
  struct Expect {
    float volume;                  // slider value read from an empty store
    std::string chosen;            // glows on, mode applied
    float mixerAfterMove;          // the live music level after a slider move
    std::size_t storedAfterMove;   // music volumes stored by then
    std::string afterThirdChoice;  // the mode right after the third control choice
    int tiltStored;                // "_TiltControl" writes by then
    std::string afterClosing;      // the mode after closing (MainView: by save)
  };
  // Moving the slider to -12 is heard at once on MainView with nothing stored; SettingsView stores
  // one value and the mixer stays at 0. The third control button changes nothing on MainView until
  // Save, while SettingsView applies "Joystick" and writes its key immediately.
  const std::pair<Side, Expect> sides[] = {
      {Side::MainView, {0, "ArrowButtons", -12, 0, "ArrowButtons", 0, "Tilt"}},
      {Side::Own, {1, "none", 0, 1, "Joystick", 1, "Joystick"}},
  };
  for (const auto& [side, expect] : sides) {
    SCOPED_TRACE(side == Side::MainView ? "MainView" : "SettingsView");
    Panels p;
    // `side = side` makes a real variable of the structured binding, which a lambda cannot capture
    // directly before C++20.
    OwnScene scene([&p, side = side](engine::Scene& s) { p = BuildSettings(s, side); });
    scene.Gm().Currency = 321;
    scene.Load();
    scene.Frame();
    engine::Slider* music = p.view ? p.view->BgMusicVolume : p.own->bgMusicVolume;
    EXPECT_EQ(music->Value(), expect.volume);
    EXPECT_EQ(ModeName(), expect.chosen);
    const GameObject* anyGlow = p.view ? p.view->ArrowGlow.Get() : p.own->arrowButtonsGlow.Get();
    EXPECT_EQ(anyGlow->ActiveSelf(), expect.chosen != "none");
    if (p.own) {
      EXPECT_EQ(p.own->currency->GetText(), "321") << "plain digits";
    }

    if (p.view) p.view->OnSettingsButtonClicked();
    music->SetValue(-12);
    EXPECT_EQ(scene.Mixer("musicVolume"), expect.mixerAfterMove);
    EXPECT_EQ(scene.Stored("_bgMusicVolume").size(), expect.storedAfterMove);

    if (p.view) p.view->OnTiltButtonClick();
    else p.own->OnTiltButtonClick();
    EXPECT_EQ(ModeName(), expect.afterThirdChoice);
    EXPECT_EQ(scene.Stored("_TiltControl").size(), std::size_t(expect.tiltStored));

    if (p.view) {
      p.view->OnSaveSettingsButtonClick();
      EXPECT_FALSE(p.view->IsSettingsOn);
      EXPECT_EQ(scene.Prefs().GetInt("_Quality", -1), 1) << "MainView stores the quality too";
    } else {
      // Raised by hand, because no opening step runs for SettingsView here; the back key has to
      // clear it and hide the panel.
      scene.Gm().IsSettingsOn = true;
      scene.Back();
      EXPECT_FALSE(p.own->settingsPanel.Get()->ActiveSelf());
      EXPECT_FALSE(scene.Gm().IsSettingsOn);
      // The -1 is the fallback for an absent key, which keeps "never stored" apart from a stored
      // 0.
      EXPECT_EQ(scene.Prefs().GetInt("_Quality", -1), -1) << "SettingsView has no quality";
    }
    EXPECT_EQ(ModeName(), expect.afterClosing);
    EXPECT_EQ(scene.Prefs().GetInt("_TiltControl", -1), 1) << "both store the third choice as tilt";
  }
}

}  // namespace
