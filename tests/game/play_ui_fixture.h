#pragma once
// A play scene that holds only the level interface, on a runtime with the game's
// services and a started game state manager, stepped at 60 frames a second. The
// build list's "GamePlay" and "MainMenu" are this interface and an empty scene,
// so leaving the level shows up as a "scene" event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/core/game_manager.h"
#include "game/core/scene_names.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "game/scenes/play_interface.h"
#include "support/event_recorder.h"
#include "support/frame_stepper.h"
#include "support/temp_dir.h"

namespace testing_support {

class PlayUiFixture {
 public:
  static constexpr double kFps = 60;

  // `language`: the texts' language for the run, read from the game's
  // catalogues (empty: English, without them).
  explicit PlayUiFixture(engine::PlatformKind platform = engine::PlatformKind::Android, std::string language = "") {
    rt_ = std::make_unique<engine::Runtime>();
    events_.Listen(rt_->GetEvents());
    game::RunSetup setup;
    setup.dataDir = temp_.Path();
    if (!language.empty()) {
      setup.game.assetsDir = RB_ASSETS_DIR;
      setup.language = std::move(language);
    }
    // The phone the game is made for by default: banners show only there.
    setup.platform = platform;
    game::InstallServices(*rt_, setup);
    rt_->GetScenes().SetBuildList({
        {game::SceneNames::MAIN_MENU, [](engine::Scene& s) { game::PlaceServices(s, {}); }},
        {game::SceneNames::GAME_PLAY,
         [this](engine::Scene& s) {
           game::PlaceServices(s, {});
           play_ = game::BuildPlayInterface(s, {});
         }},
    });
    rt_->GetScenes().LoadImmediate(game::SceneNames::MAIN_MENU);
    rt_->Frame(0);  // the game state manager starts and builds the catalogue
  }

  // Selects the level, lets `edit` change its record, and opens the play scene.
  void Play(int levelId, const std::function<void(game::LevelItem&)>& edit = {}) {
    game::GameManager* gm = Gm();
    gm->SelectedLevel = gm->LevelsDataList.at(std::size_t(levelId - 1));
    gm->SelectedVehicle = gm->VehiclesDataList.at(0);
    if (edit) edit(*gm->SelectedLevel);
    rt_->GetScenes().LoadImmediate(game::SceneNames::GAME_PLAY);
    events_.Clear();
  }

  engine::Runtime& Rt() { return *rt_; }
  game::PlayUI& Ui() { return *play_.ui; }
  const game::PlayInterface& Interface() const { return play_; }
  game::GameManager* Gm() { return game::GameManager::Instance; }

  void Frames(int n) { RunFrames(*rt_, n, kFps); }
  void Seconds(double s) { RunSeconds(*rt_, s, kFps); }
  double RealTime() { return rt_->GetClock().RealTime(); }
  double GameTime() { return rt_->GetClock().Time(); }
  float TimeScale() { return rt_->GetClock().TimeScale(); }

  engine::GameObject& At(const std::string& path) {
    engine::GameObject* obj = rt_->Find(path);
    if (!obj) ADD_FAILURE() << "no object at " << path;
    return obj ? *obj : *rt_->Find("Canvas");
  }
  std::string TextAt(const std::string& path) {
    auto* text = At(path).GetComponent<engine::Text>();
    return text ? text->GetText() : "<no text at " + path + ">";
  }
  float ScaleOf(const std::string& path) { return At(path).GetTransform().LocalScale().x; }
  bool ActiveAt(const std::string& path) { return At(path).ActiveInHierarchy(); }
  // Presses whatever a touch at the centre of the object would reach.
  bool Touch(const std::string& path) {
    return engine::ClickAt(engine::CanvasCenter(At(path)));
  }

  const std::vector<engine::Json>& Events() const { return events_.All(); }
  std::vector<engine::Json> EventsOf(const std::string& type) const { return events_.Of(type); }
  std::vector<std::string> LogTexts() const { return events_.LogTexts(); }
  std::vector<std::string> ScenesLoaded() const {
    std::vector<std::string> out;
    for (auto& e : EventsOf("scene")) out.push_back(e["name"]);
    return out;
  }
  // The game time of every change of the time scale to `value`.
  std::vector<double> TimeScaleChangesTo(float value) const {
    std::vector<double> out;
    for (auto& e : EventsOf("time_scale"))
      if (e["value"].get<float>() == value) out.push_back(e["game"].get<double>());
    return out;
  }
  // The requests to the ads kit, without its own loading and closing news.
  std::vector<std::string> AdRequests() const {
    std::vector<std::string> out;
    for (auto& e : EventsOf("ad")) {
      const std::string action = e["action"];
      if (action.starts_with("show_") || action.starts_with("hide_")) out.push_back(action);
    }
    return out;
  }
  std::vector<std::string> SoundsPlayed() const {
    std::vector<std::string> out;
    for (auto& e : EventsOf("sound")) out.push_back(e["clip"]);
    return out;
  }
  void ClearEvents() { events_.Clear(); }

 private:
  TempDir temp_;
  std::unique_ptr<engine::Runtime> rt_;
  EventRecorder events_;
  game::PlayInterface play_;
};

}  // namespace testing_support
