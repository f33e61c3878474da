#include "app/window_mode.h"

#include <cstdio>

#include "app/gallery.h"
#include "engine/core/runtime.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/front/sdl/view_camera_follow.h"
#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"
#include "game/autopilot/autopilot.h"
#include "game/level/zone_tags.h"

namespace app {

namespace {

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
  prefs->SetInt(K::DESKTOP_WINDOW_WIDTH, p.width);
  prefs->SetInt(K::DESKTOP_WINDOW_HEIGHT, p.height);
  if (p.x && p.y) {
    prefs->SetInt(K::DESKTOP_WINDOW_X, *p.x);
    prefs->SetInt(K::DESKTOP_WINDOW_Y, *p.y);
  }
  prefs->SetInt(K::DESKTOP_FULLSCREEN, p.fullscreen ? 1 : 0);
  prefs->Flush();
}

}  // namespace

int RunWindow(const AppOptions& o, const game::RunSetup& runSetup) {
  engine::Runtime rt;
  rt.GetLog().SetConsole(true);
  game::RunSetup setup = runSetup;
  // The player closes a finished ad; the autopilot plays on without anyone to.
  setup.game.adsWaitForViewer = !o.autoplay;
  game::StartGame(rt, setup);

  engine::SdlWindow window(rt);
  engine::WindowSettings settings;
  settings.drawRate = o.drawRate;
  // Screenshots and the gallery are taken at the size they ask for.
  const bool keepsPlace = o.galleryDir.empty() && o.screenshotPath.empty();
  if (keepsPlace) PlaceFromPrefs(rt, settings);
  if (!window.Open(settings)) {
    std::fprintf(stderr, "rescue-boat: %s\nrescue-boat: without a display, run with --headless\n",
                 window.Error().c_str());
    return 1;
  }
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

}  // namespace app
