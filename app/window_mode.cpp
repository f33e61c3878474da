#include "app/window_mode.h"

#include <cstdio>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/front/sdl/sdl_window.h"
#include "game/autopilot/autopilot.h"
#include "game/level/zone_tags.h"

namespace app {

namespace {

bool Shown(const engine::GameObject* o) { return o && !o->IsDestroyed() && o->ActiveInHierarchy(); }

// Close enough on foot to see the rescuer, wide enough in the boat to see
// where it goes, and wider still for a level's opening flight.
constexpr float kZoomOnFoot = 24.0f;
constexpr float kZoomInBoat = 13.0f;
constexpr float kZoomFlight = 9.0f;

struct Shot {
  engine::GameObject* target = nullptr;
  float zoom = kZoomInBoat;
};

// The camera rides with whoever the player steers: the rescuer while on foot,
// else the selected boat (only that one is ever switched on); before either
// is on, it follows the level's opening camera flight.
Shot CameraShot(engine::Runtime& rt) {
  if (engine::GameObject* rescuer = rt.Find("World/ThirdPerson/Player"); Shown(rescuer)) return {rescuer, kZoomOnFoot};
  engine::GameObject* world = rt.Find("World");
  if (!world) return {};
  if (engine::GameObject* boats = world->Find("Boats"); Shown(boats))
    for (engine::GameObject* boat : boats->Children())
      if (Shown(boat) && std::string_view(boat->Name()).starts_with("Boat")) return {boat, kZoomInBoat};
  for (engine::GameObject* level : world->Children())
    if (Shown(level) && std::string_view(level->Name()).starts_with("Level"))
      if (engine::GameObject* flight = level->Find("StartCamera"); Shown(flight)) return {flight, kZoomFlight};
  return {};
}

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

}  // namespace

int RunWindow(const AppOptions& o, const game::RunSetup& runSetup) {
  engine::Runtime rt;
  rt.GetLog().SetConsole(true);
  game::RunSetup setup = runSetup;
  // The player closes a finished ad; the autopilot plays on without anyone to.
  setup.game.adsWaitForViewer = !o.autoplay;
  game::StartGame(rt, setup);

  engine::SdlWindow window(rt);
  if (!window.Open()) {
    std::fprintf(stderr, "rescue-boat: %s\nrescue-boat: without a display, run with --headless\n",
                 window.Error().c_str());
    return 1;
  }
  engine::WorldView& view = window.World();
  // The view asks for its target once a frame; the zoom that goes with it is
  // set on the way, and eases in from there.
  view.SetCameraTarget([&rt, &view] {
    const Shot shot = CameraShot(rt);
    if (shot.target) view.SetZoom(shot.zoom);
    return shot.target;
  });
  StyleZones(view);

  if (o.frameStats) window.ReportEvery(5.0);

  game::Autopilot autopilot;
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
