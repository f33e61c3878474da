// The start-up scene: the long-lived services, the Loading behaviour that opens
// the menu after its wait, and what the player sees meanwhile: the game's title
// and its three boats over the sea, and a bar that fills over that same wait.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/core/app_identity.h"
#include "game/menu/loading_bar.h"
#include "game/menu/startup_behaviours.h"
#include "game/scenes/build_list.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kSea{0.03f, 0.2f, 0.38f, 1};
constexpr Color kBand{0.05f, 0.3f, 0.52f, 1};
constexpr Color kFoam{0.85f, 0.95f, 1.0f, 1};
constexpr Color kTitle{1.0f, 0.86f, 0.2f, 1};
constexpr Color kTrack{0.0f, 0.08f, 0.18f, 0.85f};
constexpr Color kFill{1.0f, 0.62f, 0.12f, 1};

}  // namespace

void BuildStartupScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  Loading& loading = scene.CreateObject("Loading").AddComponent<Loading>();

  UiBuilder b(scene);
  engine::GameObject& canvas = b.Box("Canvas", nullptr, {0, 0}, engine::kCanvasSize, kSea);
  // Bands of lighter water, the horizon of the title card.
  for (int i = 0; i < 3; ++i)
    b.Box("Wave" + std::to_string(i + 1), &canvas, {0, -150.0f - 70.0f * float(i)}, {1280, 26.0f - 6.0f * float(i)},
          kBand);
  // The three boats racing out of the bands, each in its own picture.
  for (int i = 0; i < 3; ++i) {
    const float x = -300.0f + 300.0f * float(i);
    engine::GameObject& boat = b.Box("Boat" + std::to_string(i + 1), &canvas, {x, -255},
                                     {62, 130}, Color::White());
    boat.GetComponent<engine::Image>()->SetPictureName("boat" + std::to_string(i + 1));
  }
  b.Label("Title", canvas, {0, 120}, {1100, 140}, AppIdentity::kTitle, 110, kTitle);
  b.Label("Tagline", canvas, {0, 30}, {1000, 50}, "Swim, drive, save everyone before the clock runs out", 30,
          kFoam);

  engine::GameObject& track = b.Box("LoadingBarTrack", &canvas, {0, -110}, {640, 30}, kTrack);
  engine::GameObject& fill = b.Box("LoadingBar", &track, {0, 0}, {628, 18}, kFill);
  auto* bar = fill.GetComponent<engine::Image>();
  bar->SetFillMethod(engine::FillMethod::Horizontal);
  bar->SetFillAmount(0);
  b.Label("LoadingText", canvas, {0, -60}, {400, 40}, "Loading...", 26, kFoam);
  LoadingBar& progress = fill.AddComponent<LoadingBar>();
  progress.Bar = bar;
  progress.Duration = loading.Delay;
}

}  // namespace game
