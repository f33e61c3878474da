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
#include "engine/ui/button.h"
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
// How long a covered control is tried before its panel is skipped.
constexpr double kPressPatience = 5;
// Gives up on a menu that never shows up.
constexpr double kMenuWait = 10;

// A step closed by the back key rather than by a control.
constexpr const char* kBackKey = "back key";

// One panel of the menu: the control that opens it (by the operation it
// calls), the shot (none for a step on the way), and the control that closes
// it again, if any. A control the menu does not have skips its panel.
struct MenuStep {
  const char* open;
  const char* shot;
  const char* close;
};

constexpr MenuStep kMenuSteps[] = {
    {nullptr, "menu-01-first-run", "OnAcceptClick"},
    {nullptr, "menu-02-main", nullptr},
    {"OnPrivacyPolicyButtonClicked", "menu-03-privacy", "OnAcceptClick"},
    {"OnSettingsButtonClicked", "menu-04-settings", "OnSaveSettingsButtonClick"},
    {"OnFreeCashClicked", "menu-05-free-cash", "OnWatchAdNoClicked"},
    {"OnExitClick", "menu-06-quit", "OnExitYesNoClick 0"},
    {"OnMoreFunButtonClicked", "menu-07-more-games", "OkBtn"},
    {"OnMainMenuPlayButtonClicked", "menu-08-boats", nullptr},
    {"NextButtonClick", "menu-09-boat-for-sale", nullptr},
    {"OnBuyButtonYesClicked", "menu-10-not-enough-cash", kBackKey},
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

engine::Button* FindControl(engine::Runtime& rt, const std::string& operation) {
  if (!rt.GetScenes().Active()) return nullptr;
  for (engine::GameObject* root : rt.GetScenes().Active()->Roots())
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
    for (const MenuStep& step : kMenuSteps) {
      if (step.open) {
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
    const double limit = 20 * 60;
    for (double t = 0; t < limit && !Failed(); t += kStep) rt_.Frame(kStep);
    if (!Failed()) {
      Fail("level " + std::to_string(level) + " did not fail when its time ran out");
      return;
    }
    Run(kOutcomeShotAfter);
    Frame(shot);
  }

  void Level(int level, int boat, game::Autopilot& autopilot) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "level%02d-", level);
    autopilot = game::Autopilot();
    autopilot.SetEnabled(true);
    window_.SetBeforeFrame([this, &autopilot] { autopilot.Step(rt_); });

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
