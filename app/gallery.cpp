#include "app/gallery.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/front/headless/ui_probe.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/input/input.h"
#include "engine/media/picture_library.h"
#include "engine/media/vector_picture.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "engine/ui/button.h"
#include "game/ads/ad_view.h"
#include "game/core/game_manager.h"
#include "game/core/object_ref.h"
#include "game/core/touch_layout.h"
#include "game/level/zone_tags.h"
#include "game/promo/self_cross_promo_utils.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/level_runner.h"
#include "game/core/data_provider.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_manager.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"

namespace app {

namespace {

constexpr double kStep = 1.0 / 30;
// Handing every frame to the display costs more than drawing it (a software
// renderer copies the whole window to the X server), and the shots are read
// before presenting, so only every so many frames are shown, to watch by.
constexpr long kPresentEvery = 15;
// Long enough for a panel's slide or pop to settle.
constexpr double kSettle = 0.7;
constexpr double kStartupShotAt = 1.5;
constexpr double kOpeningShotAt = 3.0;
constexpr double kOnFootShotAfter = 2.0;
constexpr double kBoatShotAfter = 3.0;
// Mid-way through the "+1" rising beside the counter.
constexpr double kRescueShotAfter = 0.35;
constexpr double kOutcomeShotAfter = 0.8;
// The level whose countdown the gallery lets run out: the shortest limit
// without a tutorial to wait on.
constexpr int kTimeUpLevel = 3;
// The levels whose dangers the rescuer is put into: a whale, a fire.
constexpr int kWhaleLevel = 7;
constexpr int kFireLevel = 8;
// How long a full-screen ad is given to run before its close control is
// pressed; the simulated videos last 5 s.
constexpr double kAdPatience = 15;
// The last seconds' shot, with this many seconds left.
constexpr int kLastSecondsShotAt = 7;
// The ghost race: level 2, the second run this many seconds of countdown behind the first.
constexpr int kGhostRaceLevel = 2;
constexpr double kGhostLead = 4;
// Longer than the press-again window, so the next back key is a new one.
constexpr double kPressAgainOver = 3.3;
// How long a covered control is tried before its panel is skipped.
constexpr double kPressPatience = 5;
// Gives up on a menu that never shows up.
constexpr double kMenuWait = 10;

// A step opened or closed by the back key rather than by a control.
constexpr const char* kBackKey = "back key";
// A step closed by waiting until the press-again window is over.
constexpr const char* kWaitOut = "wait it out";
// A step closed by the close control of a full-screen ad, once it shows.
constexpr const char* kCloseAd = game::AdView::kCloseOperation;
// A step that has the game hand the player enough cash for any boat.
constexpr const char* kGrantCash = "grant cash";
constexpr int kGrantedCash = 10000;

// One panel of the menu: the control that opens it (by the operation it
// calls), the shot (none for a step on the way), and the control that closes
// it again, if any. A control the menu does not have skips its panel. A
// phone's step (the further pages of a settings page a phone shows a few
// rows at a time) is left out on a desktop.
struct MenuStep {
  const char* open;
  const char* shot;
  const char* close;
  bool phoneOnly = false;
};

constexpr MenuStep kMenuSteps[] = {
    {nullptr, "menu-01-first-run", "OnAcceptClick"},
    {nullptr, "menu-02-main", nullptr},
    {kBackKey, "menu-02-press-again", kWaitOut},
    {"OnPrivacyPolicyButtonClicked", "menu-03-privacy", "OnAcceptClick"},
    {"OnSettingsButtonClicked", "menu-04-settings", "OnSaveSettingsButtonClick"},
    {"OnSettingsButtonClicked", nullptr, nullptr},
    {"OnControlsButtonClicked", "menu-04-settings-controls", nullptr},
    {"OnNextPageClicked", "menu-04-settings-controls-2", nullptr, true},
    {"OnNextPageClicked", "menu-04-settings-controls-3", nullptr, true},
    {"OnControlsBackClicked", nullptr, nullptr},
    {"OnAssistsButtonClicked", "menu-04-settings-assists", nullptr},
    {"OnNextPageClicked", "menu-04-settings-assists-2", nullptr, true},
    {"OnAssistsBackClicked", nullptr, nullptr},
    {"OnSaveSettingsButtonClick", nullptr, nullptr},
    {"OnFreeCashClicked", "menu-05-free-cash", "OnWatchAdNoClicked"},
    // Again, this time to watch: the rewarded video, then its close control.
    {"OnFreeCashClicked", nullptr, nullptr},
    {"OnWatchAdClicked", "ad-rewarded", kCloseAd},
    {"OnExitClick", "menu-06-quit", "OnExitYesNoClick 0"},
    {"OnMoreFunButtonClicked", "menu-07-more-games", "OkBtn"},
    {"OnMainMenuPlayButtonClicked", "menu-08-boats", nullptr},
    {"NextButtonClick", "menu-09-boat-for-sale", nullptr},
    {"OnBuyButtonYesClicked", "menu-10-not-enough-cash", kBackKey},
    {kGrantCash, nullptr, nullptr},
    {"OnBuyButtonYesClicked", "menu-10-new-boat-unlocked", nullptr},
    // Back to the boat that is owned, whose Play goes on to the levels.
    {"PreviousClick", nullptr, nullptr},
    {"OnBoatSelectionPlayClicked", "menu-11-levels", nullptr},
    {"OnLevelSelectionPlayClicked", "menu-12-loading", nullptr},
};

engine::Button* FindControl(engine::GameObject& obj, const std::string& operation) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return nullptr;
  if (auto* b = obj.GetComponent<engine::Button>(); b && b->Operation() == operation && b->Interactable()) return b;
  for (engine::GameObject* child : obj.Children())
    if (engine::Button* b = FindControl(*child, operation)) return b;
  return nullptr;
}

// In the scene on show and among the objects that outlive it (the ads).
engine::Button* FindControl(engine::Runtime& rt, const std::string& operation) {
  for (engine::Scene* scene : {rt.GetScenes().Active(), &rt.GetScenes().Persistent()})
    if (scene)
      for (engine::GameObject* root : scene->Roots())
        if (engine::Button* b = FindControl(*root, operation)) return b;
  return nullptr;
}

class Gallery {
 public:
  Gallery(engine::Runtime& rt, engine::SdlWindow& window, std::filesystem::path dir)
      : rt_(rt), window_(window), dir_(std::move(dir)) {}

  // One fixed step, drawn; `shot` (when not empty) is written from it.
  bool Frame(const std::string& shot = {}) {
    const bool running = window_.Step(kStep);
    if (!shot.empty()) Write(shot);
    Present();
    return running;
  }
  bool Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep)
      if (!Frame()) return false;
    return true;
  }

  void StartupAndMenu() {
    // The back key goes in where a player's would: after the frame's events,
    // before the frame.
    window_.SetBeforeFrame([this] {
      IgnoreTheDesktop();
      if (!backKey_) return;
      backKey_ = false;
      if (engine::Input* input = rt_.FindService<engine::Input>()) input->PressBack();
    });
    Run(kStartupShotAt - kStep);
    Frame("startup");
    for (double t = 0; !Menu() && t < kMenuWait; t += kStep) Frame();
    if (!Menu()) {
      Fail("the menu did not show up");
      return;
    }
    Run(kSettle);
    const bool phone = game::TouchLayout(rt_);
    for (const MenuStep& step : kMenuSteps) {
      if (step.phoneOnly && !phone) continue;
      if (step.open == kBackKey) {
        backKey_ = true;
      } else if (step.open == kGrantCash) {
        if (game::GameManager* gm = game::GameManager::Instance) gm->UpdateCurrencyStatus(kGrantedCash);
      } else if (step.open) {
        if (const std::string refused = Press(step.open); !refused.empty()) {
          std::fprintf(stderr, "gallery: %s%s: %s\n", step.shot ? "no " : "cannot press ",
                       step.shot ? step.shot : step.open, refused.c_str());
          continue;
        }
      }
      Run(kSettle);
      if (!step.open && step.close && !FindControl(rt_, step.close)) continue;
      if (!step.shot) continue;
      Frame(step.shot);
      if (step.close == kBackKey) {
        backKey_ = true;
        Run(kSettle);
      } else if (step.close == kWaitOut) {
        Run(kPressAgainOver);
      } else if (step.close == kCloseAd) {
        CloseAd(std::string(step.shot) + "-close");
      } else if (step.close) {
        if (const std::string refused = Press(step.close); !refused.empty())
          std::fprintf(stderr, "gallery: after %s.png: %s\n", step.shot, refused.c_str());
        Run(kSettle);
      }
    }
  }

  // The fail panel: nobody plays `level`, and its countdown runs out. The wait
  // runs undrawn, as fast as the game goes, and only its end is drawn.
  void TimeUp(int level, const std::string& shot) {
    if (std::string e = game::StartLevel(rt_, level, 1); !e.empty()) {
      Fail(e);
      return;
    }
    PauseWithAd("ad");
    const double limit = 20 * 60;
    // On the way, the last seconds: the clock grown in the warning colour.
    bool lastSeconds = false;
    for (double t = 0; t < limit && !Failed(); t += kStep) {
      const game::PlayUI* ui = game::PlayUI::Instance;
      if (!lastSeconds && ui && ui->CountdownStarted() && ui->LevelTime <= kLastSecondsShotAt) {
        lastSeconds = true;
        Run(kSettle);
        Frame("last-ten-seconds");
        continue;
      }
      rt_.Frame(kStep);
    }
    if (!Failed()) {
      Fail("level " + std::to_string(level) + " did not fail when its time ran out");
      return;
    }
    Run(kOutcomeShotAfter);
    Frame(shot);
  }

  // A race against the best run: `level` played once by the autopilot to
  // keep its best run, then again with the autopilot a few seconds late, so
  // that the ghost leads; the shot comes just after the first rescue's split
  // shows under the clock.
  void GhostRace(int level, game::Autopilot& autopilot) {
    autopilot = game::Autopilot();
    autopilot.SetEnabled(true);
    window_.SetBeforeFrame([this, &autopilot] {
      IgnoreTheDesktop();
      autopilot.Step(rt_);
    });
    const game::FrameRunner undrawn = [this, &autopilot] {
      IgnoreTheDesktop();
      autopilot.Step(rt_);
      rt_.Frame(kStep);
      return !rt_.QuitRequested();
    };
    game::LevelResult first = game::PlayLevel(rt_, level, 1, undrawn);
    if (first.outcome != game::LevelResult::Outcome::Complete) {
      Fail("level " + std::to_string(level) + " was not completed for the ghost race: " + first.note);
      return;
    }
    bool taken = false;
    double late = kGhostLead, splitAt = -1;
    const game::FrameRunner frame = [&] {
      const bool playing = game::LevelManager::Instance && rt_.GetClock().TimeScale() > 0;
      autopilot.SetEnabled(!(playing && late > 0));
      if (playing && game::PlayUI::Instance && game::PlayUI::Instance->CountdownStarted()) late -= kStep;
      const bool running = window_.Step(kStep);
      const engine::GameObject* split = rt_.Find("Canvas/GhostSplit/SplitText");
      const double now = rt_.GetClock().RealTime();
      const game::LevelManager* director = game::LevelManager::Instance;
      if (splitAt < 0 && split && split->ActiveInHierarchy() && director && !director->FadeOn()) splitAt = now;
      if (!taken && splitAt >= 0 && now - splitAt >= kSettle) {
        taken = true;
        Write("ghost-race");
      }
      Present();
      return running && !taken;
    };
    game::PlayLevel(rt_, level, 1, frame);
    autopilot.SetEnabled(true);
    if (!taken) Fail("no split showed in the ghost race of level " + std::to_string(level));
  }

  // The level opens and its display shows (with the banner where the platform
  // has one); then pause, which puts up an interstitial over it, closed to
  // the pause menu, and resume.
  void PauseWithAd(const std::string& prefix) {
    for (double t = 0; t < 60 && !Revealed(); t += kStep) rt_.Frame(kStep);
    Run(kSettle);
    Frame(prefix + "-banner");
    if (const std::string refused = Press("OnPauseClick"); !refused.empty()) {
      std::fprintf(stderr, "gallery: no %s-interstitial: %s\n", prefix.c_str(), refused.c_str());
      return;
    }
    Run(kSettle);
    Frame(prefix + "-interstitial");
    CloseAd(prefix + "-interstitial-close");
    Run(kSettle);
    if (prefix == "ad") Frame("level-paused");
    Press("OnResumeClick");
  }

  // The tutorial of the first level, once all six hints are up.
  void Tutorial(const std::string& shot) {
    if (std::string e = game::StartLevel(rt_, 1, 1); !e.empty()) {
      Fail(e);
      return;
    }
    auto allUp = [] {
      const game::PlayUI* ui = game::PlayUI::Instance;
      const engine::GameObject* last = ui ? ui->TutorialTime.Get() : nullptr;
      return last && last->GetTransform().LocalScale().x > 0.99f;
    };
    for (double t = 0; t < 60 && !allUp(); t += kStep) rt_.Frame(kStep);
    if (!allUp()) {
      Fail("the tutorial's hints did not all come up");
      return;
    }
    Run(kSettle);
    Frame(shot);
  }

  // The fail panel of a danger: the rescuer, once on foot, is put into the
  // level's first danger zone.
  void IntoDanger(int level, const std::string& shot, const std::string& adShots = {}) {
    const game::LevelManager* before = game::LevelManager::Instance;
    if (std::string e = game::StartLevel(rt_, level, 1); !e.empty()) {
      Fail(e);
      return;
    }
    // The level played before is still on until the load is done.
    for (double t = 0; t < 10 && game::LevelManager::Instance == before; t += kStep) rt_.Frame(kStep);
    auto onFoot = [] {
      const game::LevelManager* director = game::LevelManager::Instance;
      return director && director->Phase() == game::PlayPhase::OnFoot;
    };
    for (double t = 0; t < 60 && !(onFoot() && Revealed()); t += kStep) rt_.Frame(kStep);
    if (!adShots.empty()) PauseWithAd(adShots);
    engine::GameObject* danger = FindTagged(game::ZoneTags::GameOVer);
    engine::GameObject* rescuer = onFoot() ? game::LevelManager::Instance->ThirdPersonObject.Get() : nullptr;
    if (!danger || !rescuer) {
      Fail("level " + std::to_string(level) + " has no danger to walk into");
      return;
    }
    for (double t = 0; t < 10 && !Failed(); t += kStep) {
      rescuer->GetTransform().SetPosition(danger->GetTransform().Position());
      rt_.Frame(kStep);
    }
    if (!Failed()) {
      Fail("level " + std::to_string(level) + " did not fail in its danger");
      return;
    }
    Run(kOutcomeShotAfter);
    Frame(shot);
  }

  // Puts one of our other apps, with an icon drawn from the game's own
  // pictures, into the cross-promotion cache, so the next ads are house ads.
  void CacheHouseApp() {
    const auto* library = rt_.FindService<engine::PictureLibrary>();
    std::string error;
    auto picture = library ? engine::VectorPicture::Load((library->Folder() / "house_icon.svg").string(), error) : nullptr;
    auto texture = picture ? picture->Render(128, 128) : nullptr;
    if (!texture) {
      std::fprintf(stderr, "gallery: no house ads: the icon cannot be drawn%s\n", error.empty() ? "" : (": " + error).c_str());
      return;
    }
    engine::Screenshot icon;
    icon.width = texture->Width();
    icon.height = texture->Height();
    icon.rgba.assign(texture->Pixels().begin(), texture->Pixels().end());
    const std::string descriptor =
        R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Harbour Patrol", "IconUrl": "http://localhost/icon.png", "Id": "com.example.harbourpatrol"}]})";
    if (!engine::WritePng(icon, game::SelfCrossPromoUtils::GetImagePath(0).string(), error) ||
        !(error = engine::WriteFileAtomic(game::SelfCrossPromoUtils::GetSettingsFilePath(), descriptor)).empty())
      std::fprintf(stderr, "gallery: no house ads: %s\n", error.c_str());
  }

  void Level(int level, int boat, game::Autopilot& autopilot) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "level%02d-", level);
    autopilot = game::Autopilot();
    autopilot.SetEnabled(true);
    window_.SetBeforeFrame([this, &autopilot] {
      IgnoreTheDesktop();
      autopilot.Step(rt_);
    });

    double loadedAt = -1, onFootAt = -1, boatAt = -1, rescueAt = -1;
    bool opening = false, onFoot = false, inBoat = false, rescue = false;
    const game::FrameRunner frame = [&] {
      const bool running = window_.Step(kStep);
      const double now = rt_.GetClock().RealTime();
      game::LevelManager* director = game::LevelManager::Instance;
      if (director && loadedAt < 0) loadedAt = now;
      if (director && rt_.GetClock().TimeScale() > 0) {
        const bool fading = director->FadeOn();
        const game::PlayPhase phase = director->Phase();
        const game::ArrowFollowTarget* arrow = game::ArrowFollowTarget::Instance;
        const bool guided = arrow && arrow->Target.Get();
        if (onFootAt < 0 && !fading && guided && phase == game::PlayPhase::OnFoot) onFootAt = now;
        if (boatAt < 0 && !fading && phase == game::PlayPhase::Boat) boatAt = now;
        // The first rescue, once its "+1" shows (a boarding celebrates after
        // its fade).
        const engine::GameObject* plus = rt_.Find("Canvas/MainPanel/RescueFeedback/PlusText");
        if (rescueAt < 0 && plus && plus->ActiveInHierarchy()) rescueAt = now;
      }
      auto due = [&](bool& taken, double since, double after) {
        if (taken || since < 0 || now - since < after - 1e-9) return false;
        return taken = true;
      };
      if (due(opening, loadedAt, kOpeningShotAt)) Write(prefix + std::string("1-opening"));
      if (due(onFoot, onFootAt, kOnFootShotAfter)) Write(prefix + std::string("2-on-foot"));
      if (due(inBoat, boatAt, kBoatShotAfter)) Write(prefix + std::string("3-boat"));
      if (due(rescue, rescueAt, kRescueShotAfter)) Write(prefix + std::string("4-rescue"));
      Present();
      return running;
    };
    const game::LevelResult result = game::PlayLevel(rt_, level, boat, frame);
    if (result.outcome == game::LevelResult::Outcome::Unfinished) {
      Fail("level " + std::to_string(level) + ": " + result.note);
      return;
    }
    Run(kOutcomeShotAfter);
    Frame(prefix + std::string("5-outcome"));
    std::fprintf(stderr, "gallery: level %d %s\n", level, game::ToString(result.outcome).c_str());
  }

  int Status() const { return failed_ ? 1 : 0; }

 private:
  void Present() {
    if (++frames_ % kPresentEvery == 0) window_.Present();
  }

  // The run plays itself: what the desktop does to its window (the focus
  // going to another gallery run's window on the same display, a stray
  // pointer) is dropped before each frame, so no level pauses for it.
  void IgnoreTheDesktop() {
    engine::Input* input = rt_.FindService<engine::Input>();
    if (!input) return;
    input->SetFocus(true);
    input->BeginFrame();
  }

  // Once an ad has run, presses its close control, with a shot of it first.
  void CloseAd(const std::string& shot) {
    for (double t = 0; t < kAdPatience && !FindControl(rt_, kCloseAd); t += kStep) Frame();
    if (!FindControl(rt_, kCloseAd)) {
      std::fprintf(stderr, "gallery: no close control on the ad\n");
      return;
    }
    Frame(shot);
    if (const std::string refused = Press(kCloseAd); !refused.empty())
      std::fprintf(stderr, "gallery: cannot close the ad: %s\n", refused.c_str());
    Run(kSettle);
  }

  // The level's display is up: its countdown shows.
  bool Revealed() const {
    const game::PlayUI* ui = game::PlayUI::Instance;
    return ui && game::IsActive(ui->TimeImage) && rt_.GetClock().TimeScale() > 0;
  }

  // The first active object of the level with that tag.
  engine::GameObject* FindTagged(const std::string& tag) {
    std::function<engine::GameObject*(engine::GameObject&)> find = [&](engine::GameObject& obj) -> engine::GameObject* {
      if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return nullptr;
      if (obj.CompareTag(tag)) return &obj;
      for (engine::GameObject* child : obj.Children())
        if (engine::GameObject* hit = find(*child)) return hit;
      return nullptr;
    };
    if (!rt_.GetScenes().Active()) return nullptr;
    for (engine::GameObject* root : rt_.GetScenes().Active()->Roots())
      if (engine::GameObject* hit = find(*root)) return hit;
    return nullptr;
  }

  // Frozen on the fail panel.
  bool Failed() const {
    const game::PlayUI* ui = game::PlayUI::Instance;
    if (!ui || !game::IsActive(ui->MissionFailPanel) || rt_.GetClock().TimeScale() != 0) return false;
    return ui->MissionFailPanel.Get()->GetTransform().LocalScale().x > 0.99f;
  }

  bool Menu() const { return rt_.GetScenes().Active() && rt_.GetScenes().Active()->Name() == "MainMenu"; }

  // Presses as a player would, through the window's hit test; a control that
  // something covers (an ad closing by itself, say) is tried again for a while.
  std::string Press(const std::string& operation) {
    std::string refused;
    for (double t = 0; t < kPressPatience; t += kStep) {
      refused = engine::ui_probe::PressOperation(rt_, operation);
      if (refused.empty() || !FindControl(rt_, operation)) break;
      Frame();
    }
    return refused;
  }

  void Write(const std::string& name) {
    engine::Screenshot shot;
    std::string error;
    const std::string path = (dir_ / (name + ".png")).string();
    if (!engine::ReadScreenshot(window_.Renderer(), shot, error) || !engine::WritePng(shot, path, error)) {
      Fail(error);
      return;
    }
    std::fprintf(stderr, "gallery: %s\n", path.c_str());
  }

  void Fail(const std::string& why) {
    std::fprintf(stderr, "rescue-boat: gallery: %s\n", why.c_str());
    failed_ = true;
  }

  engine::Runtime& rt_;
  engine::SdlWindow& window_;
  std::filesystem::path dir_;
  bool failed_ = false;
  bool backKey_ = false;
  long frames_ = 0;
};

}  // namespace

int RunGallery(engine::Runtime& rt, engine::SdlWindow& window, game::Autopilot& autopilot, const AppOptions& o) {
  std::error_code ec;
  std::filesystem::create_directories(o.galleryDir, ec);
  if (ec) {
    std::fprintf(stderr, "rescue-boat: cannot make the gallery folder '%s': %s\n", o.galleryDir.c_str(),
                 ec.message().c_str());
    rt.Shutdown();
    return 1;
  }
  Gallery gallery(rt, window, o.galleryDir);
  if (!o.level) {
    gallery.StartupAndMenu();
    gallery.TimeUp(kTimeUpLevel, "fail-time-up");
    gallery.Tutorial("tutorial");
    gallery.IntoDanger(kWhaleLevel, "fail-whale");
    gallery.CacheHouseApp();
    gallery.IntoDanger(kFireLevel, "fail-fire", "house-ad");
    gallery.GhostRace(kGhostRaceLevel, autopilot);
  } else {
    // The game state starts on the first frame; the levels load from there.
    gallery.Frame();
    const int first = *o.level == 0 ? 1 : *o.level;
    const int last = *o.level == 0 ? game::kLevelCount : *o.level;
    for (int level = first; level <= last && !rt.QuitRequested(); ++level) gallery.Level(level, o.boat, autopilot);
  }
  rt.Shutdown();
  return gallery.Status();
}

}  // namespace app
