// links: rb_game rb_front_sdl
// The play scene's things as a player sees them in a real window (under a
// private Xvfb display): each dressed by the game's own art, drawn by the
// window, read back from the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/input/input.h"
#include "engine/media/picture_library.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "game/level/zone_tags.h"
#include "game/scenes/play_art.h"
#include "support/test_window.h"
#include "support/xvfb_display.h"
#include "support/window_driver_leaks.h"
#include "game/core/body_categories.h"


namespace game {
namespace {

using engine::SdlWindow;
using engine::Vec2;
using engine::Vec3;

// Width and length in plane units. The collider and DressBoat share it, and half its length, 2.5,
// is the stern offset the wake tests use.
constexpr Vec2 kHull{2.2f, 5.0f};
// The order matters: piece i is built from entry i and sampled at LandAt(i), and the colour test
// reads entry 0 as the beach and entry 1 as the island.
constexpr const char* kKinds[] = {"beach", "island", "rock", "ship", "wreck", "pier"};

// Centres run from x = -35 to 35 in steps of 14. As the pieces are 8 wide, 6 units of open water
// separate neighbours.
Vec2 LandAt(int i) { return {-35.0f + 14.0f * float(i), 12.0f}; }
// With a radius of 6 the zone spans y from -6 to 6, clear of the land, whose lower edge is at y =
// 8.
constexpr Vec2 kRing{25, 0};

// Six pieces of land, one of each kind, in a row above a driven boat 1.
void BuildShowcase(engine::Scene& s) {
  for (int i = 0; i < 6; ++i) {
    LandPiece land;
    land.name = kKinds[i];
    land.kind = kKinds[i];
    land.place.at = LandAt(i);
    land.shape.kind = engine::ShapeDesc::Kind::Box;
    land.shape.halfSize = {4, 4};
    engine::GameObject& obj = s.CreateObject(land.name);
    // A plane point (x, y) becomes world (x, 0, z), so the plane's y is the world's z throughout
    // this scene.
    obj.GetTransform().SetPosition({land.place.at.x, 0, land.place.at.y});
    obj.AddComponent<engine::BoxCollider>(Vec2{8, 8});
    obj.AddComponent<engine::LandArea>();
    PlayArt::DressLand(obj, land);
  }
  // A parking zone whose hold gauge is half full.
  engine::GameObject& gauge = s.CreateObject("Gauge");
  // The gauge has to exist before the zone is dressed, because DressZone takes a pointer to this
  // image.
  auto& image = gauge.AddComponent<engine::Image>();
  image.SetFillMethod(engine::FillMethod::Radial);
  image.SetFillAmount(0.5f);
  ZoneEntry parking;
  parking.name = "Parking";
  parking.tag = ZoneTags::BoatParking;
  parking.shape.kind = engine::ShapeDesc::Kind::Circle;
  parking.shape.radius = 6;
  engine::GameObject& zone = s.CreateObject("Parking");
  zone.GetTransform().SetPosition({kRing.x, 0, kRing.y});
  PlayArt::DressZone(zone, parking, &image);

  engine::GameObject& boat = s.CreateObject("Boat1");
  boat.GetTransform().SetPosition({0, 0, -14});
  // Kinematic, so that no force moves the boat and Drive can set its position outright.
  boat.AddComponent<engine::RigidBody>(game::Category::Boat, engine::BodyType::Kinematic);
  boat.AddComponent<engine::BoxCollider>(kHull);
  PlayArt::DressBoat(boat, 0, kHull, true);
}

class PlayArtWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip here ends SetUp and keeps the test body from running, so no test reaches the window_
    // that is still null.
    if (!xvfb_.Available()) GTEST_SKIP() << "Xvfb is not available";
    // The table is in place before the scene is built, as the boat's body is created with one of
    // the game's categories.
    engine::PhysicsSystem::Require(rt_).SetCollisionTable(game::kCollisionTable);
    rt_.AddService(std::make_unique<engine::Input>());
    platform_ = &rt_.AddService(std::make_unique<engine::Platform>(engine::PlatformConfig{}, rt_.GetEvents(), rt_.GetLog()));
    rt_.AddService(std::make_unique<engine::PictureLibrary>(std::string(RB_ASSETS_DIR) + "/pictures", &rt_.GetLog()));
    rt_.GetScenes().SetBuildList({{"Showcase", BuildShowcase}});
    rt_.GetScenes().LoadImmediate("Showcase");
    window_ = std::make_unique<SdlWindow>(rt_);
    // A fatal failure in SetUp also keeps the test body from running, so a window that did not
    // open is not drawn to.
    ASSERT_TRUE(window_->Open(testing_support::TestWindowSettings())) << window_->Error();
    window_->World().SetCameraCentre({0, 0});
  }

  // Steps the window by a sixtieth of a second and reads the pixels before presenting, because SDL
  // leaves the back buffer undefined once it has been presented. A failed read is recorded as a
  // test failure and the shot is still returned.
  engine::Screenshot Frame() {
    window_->Step(1.0 / 60);
    engine::Screenshot shot;
    std::string error;
    EXPECT_TRUE(engine::ReadScreenshot(window_->Renderer(), shot, error)) << error;
    window_->Present();
    return shot;
  }
  SDL_FPoint Screen(Vec2 plane) const { return window_->World().ToWindow(plane); }
  engine::GameObject& Boat() { return *rt_.Find("Boat1"); }
  // Drives the boat ahead by `steps` frames, a fifth of a unit a frame.
  void Drive(int steps) {
    // A frame is drawn after every move so that the wake can build up along the way. Thirty steps
    // carry the boat 6 units, from z = -14 to -8 on the first drive and on to -2 on the second.
    for (int i = 0; i < steps; ++i) {
      Vec3 p = Boat().GetTransform().Position();
      Boat().GetTransform().SetPosition({p.x, p.y, p.z + 0.2f});
      Frame();
    }
  }

  // Members are destroyed in reverse order: the window goes first, then the runtime it was built
  // on, and the display they ran under last. Keep this order when adding a member.
  testing_support::XvfbDisplay xvfb_;
  engine::Runtime rt_;
  // Owned by the runtime. This pointer is kept only so that a test can change the quality level.
  engine::Platform* platform_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
};

struct Mean {
  int r = 0, g = 0, b = 0;
};
// Averages a square of 2 * half + 1 pixels a side, so that one speck of texture does not decide
// the colour: half = 6 gives 13 x 13 = 169 pixels. The whole square must lie inside the shot.
Mean MeanAround(const engine::Screenshot& shot, SDL_FPoint c, int half) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = int(c.y) - half; y <= int(c.y) + half; ++y)
    for (int x = int(c.x) - half; x <= int(c.x) + half; ++x) {
      const SDL_Color p = shot.At(x, y);
      r += p.r, g += p.g, b += p.b, ++n;
    }
  return {int(r / n), int(g / n), int(b / n)};
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int Distance(Mean a, Mean b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

bool IsFoam(SDL_Color c) { return c.r > 200 && c.g > 215 && c.b > 225; }

// Counts foam in a box 121 pixels wide and 120 tall, starting at the stern. Window y grows
// downwards while the boat heads up the screen, so larger y is behind it.
int FoamBehind(const engine::Screenshot& shot, SDL_FPoint stern) {
  int n = 0;
  for (int y = int(stern.y); y < int(stern.y) + 120; ++y)
    for (int x = int(stern.x) - 60; x <= int(stern.x) + 60; ++x) n += IsFoam(shot.At(x, y));
  return n;
}

TEST_F(PlayArtWindowTest, TheBoatIsDrawnInItsPicturesColours) {
  const engine::Screenshot shot = Frame();
  // The orange foredeck of boat 1, a quarter of its length ahead of its middle.
  const SDL_Color deck = shot.At(int(Screen({0, -14 + 1.3f}).x), int(Screen({0, -14 + 1.3f}).y));
  // Orange is strong red, middling green and little blue. Wide ranges are used rather than one
  // exact colour, so slight blending in the scaled picture does not matter.
  EXPECT_TRUE(deck.r > 200 && deck.g > 90 && deck.g < 180 && deck.b < 90)
      << int(deck.r) << "," << int(deck.g) << "," << int(deck.b);
  // The pilot aboard: his red cap just aft of the middle.
  const SDL_Color cap = shot.At(int(Screen({0, -14 - 0.6f}).x), int(Screen({0, -14 - 0.6f}).y));
  EXPECT_TRUE(cap.r > 150 && cap.g < 80 && cap.b < 80) << int(cap.r) << "," << int(cap.g) << "," << int(cap.b);
}

TEST_F(PlayArtWindowTest, AHoldRingFillsClockwiseWithItsGaugeAndSaysWhatItIsFor) {
  const engine::Screenshot shot = Frame();
  // The filled band lies 0.44 to 0.48 of the zone's width from its middle.
  const float r = 12 * 0.465f * 0.7071f;
  // r comes to about 3.95, which puts a point (r, r) 5.58 units from the middle on the diagonal,
  // inside the filled band.
  auto at = [&](Vec2 d) { return shot.At(int(Screen(kRing + d).x), int(Screen(kRing + d).y)); };
  // The first point is up and to the right, at half past one, and the second down and to the left,
  // at half past seven. A clockwise fill of one half ends at six o'clock, between them.
  const SDL_Color filled = at({r, r}), empty = at({-r, -r});
  EXPECT_TRUE(filled.g > 220 && filled.b < 150) << "the first half, from twelve o'clock: " << int(filled.r) << ","
                                                << int(filled.g) << "," << int(filled.b);
  EXPECT_TRUE(empty.b > 200) << "the second half is still the plain ring: " << int(empty.r) << "," << int(empty.g)
                             << "," << int(empty.b);
  // The word "Park" in white across the middle.
  int white = 0;
  // These offsets are window pixels, not plane units: 61 x 9 = 549 pixels are looked at, and more
  // than 20 of them must be near white.
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -30; dx <= 30; ++dx) {
      const SDL_Color c = shot.At(int(Screen(kRing).x) + dx, int(Screen(kRing).y) + dy);
      white += c.r > 230 && c.g > 230 && c.b > 230;
    }
  EXPECT_GT(white, 20);
}

TEST_F(PlayArtWindowTest, EachKindOfLandDrawsInItsOwnColours) {
  const engine::Screenshot shot = Frame();
  std::vector<Mean> looks;
  for (int i = 0; i < 6; ++i) looks.push_back(MeanAround(shot, Screen(LandAt(i)), 6));
  // Compares each pair once, 15 in all, so two kinds that share a look are named in the failure.
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j)
      EXPECT_GT(Distance(looks[std::size_t(i)], looks[std::size_t(j)]), 40) << kKinds[i] << " and " << kKinds[j];
  const Mean beach = looks[0];
  EXPECT_TRUE(beach.r > 200 && beach.g > 180 && beach.b < 190) << "the beach is sand";
  const Mean island = looks[1];
  EXPECT_GT(island.g, island.r) << "the island is green inside its sand";
}

TEST_F(PlayArtWindowTest, LowQualityDrawsNoParticlesAndPlainWater) {
  platform_->SetQualityLevel(2);
  Drive(30);
  Vec3 p = Boat().GetTransform().Position();
  // One more frame with the boat at rest, so the position just read is the one drawn and the box
  // starts at its stern.
  engine::Screenshot high = Frame();
  EXPECT_GT(FoamBehind(high, Screen({p.x, p.z - 2.5f})), 50) << "the moving boat leaves a wake at High";

  // The scene is not reloaded: the boat drives on from where it was, so foam left in the box from
  // the High run would fail the count too.
  platform_->SetQualityLevel(0);
  Drive(30);
  p = Boat().GetTransform().Position();
  engine::Screenshot low = Frame();
  EXPECT_EQ(FoamBehind(low, Screen({p.x, p.z - 2.5f})), 0) << "no wake at Low";
  // Open water below the boat: one colour at Low, a moving pattern above it.
  auto colours = [](const engine::Screenshot& shot) {
    // Samples a fixed grid of 34 rows by 155 columns, 5270 pixels, and collects the distinct
    // colours with red, green and blue packed into one number. The window must be at least 1180 x
    // 700 pixels for the grid to fit.
    std::vector<std::uint32_t> seen;
    for (int y = 600; y < 700; y += 3)
      for (int x = 100; x < 1180; x += 7) {
        const SDL_Color c = shot.At(x, y);
        const std::uint32_t v = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
      }
    return seen.size();
  };
  // Exactly one colour means that nothing else, neither the boat nor its foam, may reach into the
  // sampled strip.
  EXPECT_EQ(colours(low), 1u);
  EXPECT_GT(colours(high), 10u);
}

}  // namespace
}  // namespace game
