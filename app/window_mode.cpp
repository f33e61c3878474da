#include "app/window_mode.h"

#include <cstdio>

#include "app/gallery.h"
#include "app/replay_mode.h"
#include "engine/core/runtime.h"
#include "engine/front/headless/scenario.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/front/sdl/view_camera_follow.h"
#include "engine/prefs/preferences.h"
#include "game/core/app_identity.h"
#include "game/core/desktop_controls.h"
#include "game/core/language_choice.h"
#include "game/core/pref_keys.h"
#include "game/autopilot/autopilot.h"
#include "game/level/zone_tags.h"
#include "game/replay/replay_system.h"

namespace app {

namespace {

// Gives each listed zone tag a colour, whose fourth number is its opacity, and a label, where an
// empty string shows none. Tags outside the table get the faint white default set at the end.
void StyleZones(engine::WorldView& world) {
  using game::ZoneTags;
  const struct {
    const char* tag;
    engine::ZoneStyle style;
  } styles[] = {
      {ZoneTags::Character, {{1.0f, 0.45f, 0.7f, 0.75f}, ""}},
      {ZoneTags::DropCharacter, {{0.7f, 0.4f, 1.0f, 0.35f}, "Drop"}},
      {ZoneTags::DummyBoat, {{0.4f, 0.9f, 1.0f, 0.3f}, "Seat"}},
      {ZoneTags::BoatPickPoint, {{0.3f, 1.0f, 0.4f, 0.35f}, "Board"}},
      {ZoneTags::BoatParking, {{0.6f, 1.0f, 0.2f, 0.35f}, "Park"}},
      {ZoneTags::PickPassengers, {{0.2f, 0.9f, 0.9f, 0.35f}, "Pick up"}},
      {ZoneTags::EndPoint, {{1.0f, 0.85f, 0.1f, 0.4f}, "Finish"}},
      {ZoneTags::GameOVer, {{0.95f, 0.1f, 0.1f, 0.35f}, "Danger"}},
      // Look zones only turn props to face the boat; nothing to show.
      {ZoneTags::Look, {{1, 1, 1, 0}, ""}},
      {ZoneTags::BoatTarget, {{1.0f, 1.0f, 1.0f, 0.15f}, ""}},
  };
  for (const auto& s : styles) world.SetZoneStyle(s.tag, s.style);
  world.SetDefaultZoneStyle({{1, 1, 1, 0.15f}, ""});
}

// The window as the player left it last time; a size below the window's
// smallest is taken as no size.
void PlaceFromPrefs(engine::Runtime& rt, engine::WindowSettings& settings) {
  namespace K = game::PrefKeys;
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return;
  const int w = prefs->GetInt(K::DESKTOP_WINDOW_WIDTH, 0), h = prefs->GetInt(K::DESKTOP_WINDOW_HEIGHT, 0);
  if (w >= 320 && h >= 180 && w <= 16384 && h <= 16384) {
    settings.width = w;
    settings.height = h;
    settings.sizeKept = true;
  }
  if (prefs->HasKey(K::DESKTOP_WINDOW_X) && prefs->HasKey(K::DESKTOP_WINDOW_Y)) {
    settings.x = prefs->GetInt(K::DESKTOP_WINDOW_X, 0);
    settings.y = prefs->GetInt(K::DESKTOP_WINDOW_Y, 0);
  }
  settings.fullscreen = prefs->GetInt(K::DESKTOP_FULLSCREEN, 0) == 1;
}

void KeepPlacement(engine::Runtime& rt, const engine::WindowPlacement& p) {
  namespace K = game::PrefKeys;
  engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return;
  // A size no display could show (asked for with --window-size, or left by
  // a larger display) is not paid for again at the next launch.
  if (p.sizeFits) {
    prefs->SetInt(K::DESKTOP_WINDOW_WIDTH, p.width);
    prefs->SetInt(K::DESKTOP_WINDOW_HEIGHT, p.height);
  }
  if (p.x && p.y) {
    prefs->SetInt(K::DESKTOP_WINDOW_X, *p.x);
    prefs->SetInt(K::DESKTOP_WINDOW_Y, *p.y);
  }
  prefs->SetInt(K::DESKTOP_FULLSCREEN, p.fullscreen ? 1 : 0);
  prefs->Flush();
}

// The window's title and draw rate, and its size and place: as asked, else as
// it was left when it keeps its place.
engine::WindowSettings WindowSettingsFor(const AppOptions& o, engine::Runtime& rt, bool keepsPlace) {
  engine::WindowSettings settings;
  settings.title = game::AppIdentity::kTitle;
  settings.drawRate = o.drawRate;
  if (keepsPlace) PlaceFromPrefs(rt, settings);
  if (o.windowWidth > 0) {
    settings.width = o.windowWidth;
    settings.height = o.windowHeight;
    settings.sizeKept = false;
  }
  return settings;
}

// A scale the player chose stands; else the display's density picks one. A
// language the player chose stands; else the system's preferred ones pick it.
void TakeScaleAndLanguageFromTheDisplay(engine::Runtime& rt, engine::SdlWindow& window, const AppOptions& o) {
  if (o.interfaceScale == 0 && !game::StoredInterfaceScale(rt)) {
    const float dpi = window.DisplayDpi();
    game::ApplyInterfaceScale(rt, game::DefaultInterfaceScale(dpi));
    rt.GetLog().Info("interface scale " + std::to_string(game::CurrentInterfaceScale(rt)) + " %" +
                     (dpi > 0 ? ", for the display's " + std::to_string(int(dpi + 0.5f)) + " dpi"
                              : std::string(": the display reports no density")));
  }
  if (!game::LanguageChosen(rt)) game::ApplySystemLanguage(rt, window.PreferredLanguages());
}

}  // namespace

int RunWindow(const AppOptions& o, const game::RunSetup& runSetup) {
  engine::Runtime rt;
  rt.GetLog().SetConsole(true);
  game::RunSetup setup = runSetup;
  // The player closes a finished ad; the autopilot plays on without anyone to.
  setup.game.adsWaitForViewer = !o.autoplay;
  game::StartGame(rt, setup);
  if (!o.recordPath.empty()) game::ReplaySystem::Find()->SetRecordPath(o.recordPath);

  engine::SdlWindow window(rt);
  // Screenshots and the gallery are taken at the size they ask for.
  const bool keepsPlace = o.galleryDir.empty() && o.screenshotPath.empty();
  if (!window.Open(WindowSettingsFor(o, rt, keepsPlace))) {
    std::fprintf(stderr, "rescue-boat: %s\nrescue-boat: without a display, run with --headless\n",
                 window.Error().c_str());
    return 1;
  }
  // Screenshots and the gallery keep their scale and language, as they keep
  // their size.
  if (keepsPlace) TakeScaleAndLanguageFromTheDisplay(rt, window, o);
  engine::WorldView& view = window.World();
  engine::FollowViewCameras(view, rt);
  StyleZones(view);

  if (o.frameStats) window.ReportEvery(5.0);

  if (keepsPlace) window.SetOnClose([&rt](const engine::WindowPlacement& p) { KeepPlacement(rt, p); });

  game::Autopilot autopilot;
  if (!o.galleryDir.empty()) return RunGallery(rt, window, autopilot, o);
  autopilot.SetEnabled(o.autoplay);
  if (o.autoplay) window.SetBeforeFrame([&] { autopilot.Step(rt); });

  if (o.level) {
    // The game state starts on the first frame; the level is chosen after it.
    window.Step(0);
    window.Present();
    if (std::string e = game::StartLevel(rt, *o.level == 0 ? 1 : *o.level, o.boat); !e.empty()) {
      std::fprintf(stderr, "rescue-boat: %s\n", e.c_str());
      rt.Shutdown();
      return 2;
    }
  }
  if (!window.Run({o.frames, o.screenshotPath})) {
    std::fprintf(stderr, "rescue-boat: %s\n", window.Error().c_str());
    return 1;
  }
  return 0;
}

namespace {

// The watcher's keys drive the playback; nothing of theirs reaches the game.
// Lives until the window's run ends.
struct ReplayWatch {
  bool paused = false;
  double speed = 1, budget = 0;
  bool told = false;

  void Install(engine::SdlWindow& window, engine::Runtime& rt, game::ReplaySystem& replays) {
    window.SetPlayerInput(false);
    window.SetKeyHandler([this, &window, &rt](SDL_Keycode key) {
      if (key == SDLK_SPACE) paused = !paused;
      if (key == SDLK_1 || key == SDLK_2 || key == SDLK_4) speed = key == SDLK_1 ? 1 : key == SDLK_2 ? 2 : 4;
      if (key == SDLK_ESCAPE) rt.RequestQuit();
      window.Toasts().Show(paused ? "Replay paused (Space plays)"
                                  : "Replay at " + std::to_string(int(speed)) + "x (1 2 4, Space pauses)");
    });
    window.SetBeforeFrame([&replays] { replays.BeforeFrame(); });
    window.SetFramePlan([this, &window, &replays](double wall, std::vector<double>& frames) {
      if (!replays.PlaybackStarted()) {
        if (!replays.PlaybackEnded()) frames.push_back(1.0 / 60);
        else if (!told) {
          told = true;
          const std::string fault = replays.PlaybackFault();
          window.Toasts().Show(fault.empty() ? "Replay over: as recorded" : "Replay stopped: " + fault);
        }
        return;
      }
      if (paused) return;
      // The recorded frames keep their own times; the watcher's clock says how
      // many are due.
      budget = std::min(budget + wall * speed, 1.0);
      const std::int64_t left = replays.FramesLeft();
      for (std::int64_t k = 0; k < left && budget >= replays.FrameAhead(k) && frames.size() < 64; ++k) {
        budget -= replays.FrameAhead(k);
        frames.push_back(replays.FrameAhead(k));
      }
    });
  }
};

}  // namespace

int RunReplayWindow(const AppOptions& o, game::RunSetup setup) {
  ReplayPlayback playback;
  if (!PrepareReplay(o, setup, playback)) return 2;
  const game::Replay& replay = playback.replay;
  setup.game.adsWaitForViewer = false;
  engine::Runtime rt;
  rt.GetLog().SetConsole(true);
  game::ReplaySystem* found = StartForReplay(rt, setup, o, replay);
  if (!found) return 2;
  game::ReplaySystem& replays = *found;
  replays.Play(replay);

  engine::SdlWindow window(rt);
  engine::WindowSettings settings;
  settings.drawRate = o.drawRate;
  settings.title = std::string(game::AppIdentity::kTitle) + ": replay";
  if (!window.Open(settings)) {
    std::fprintf(stderr, "rescue-boat: %s\n", window.Error().c_str());
    return 1;
  }
  engine::FollowViewCameras(window.World(), rt);
  StyleZones(window.World());

  ReplayWatch watch;
  watch.Install(window, rt, replays);
  window.Toasts().Show("Replay of level " + std::to_string(replay.level) + " with boat " + std::to_string(replay.boat) +
                       ": 1 2 4 speed, Space pauses");
  // The game state starts on the first frame; the level is chosen after it.
  window.Step(0);
  window.Present();
  if (std::string e = game::StartLevel(rt, replay.level, replay.boat); !e.empty()) {
    std::fprintf(stderr, "rescue-boat: %s\n", e.c_str());
    return 2;
  }
  const bool ok = window.Run({o.frames, o.screenshotPath});
  const std::string fault = replays.PlaybackEnded() ? replays.PlaybackFault() : "";
  std::fputs(ReplayVerdict(o.replayPath, replay, replays.PlaybackEnded() ? fault : "not watched to its end",
                           replays.StepsPlayed(), replays.HashesChecked())
                 .c_str(),
             stderr);
  if (!ok) return 1;
  return replays.PlaybackEnded() && fault.empty() ? 0 : 1;
}

}  // namespace app
