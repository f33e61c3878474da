// links: rb_front_sdl rb_game_core
#include "engine/front/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/scene_renderer.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_input.h"
#include "engine/front/sdl/ui_pointer.h"
#include "engine/input/input.h"
#include "engine/media/picture_decoder.h"
#include "engine/media/picture_library.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_marker.h"
#include "game/core/actions.h"
#include "game/core/body_categories.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SDL reads these when a subsystem starts, so every test sets them first.
void UseDummyDrivers() {
  // The 1 replaces a value already set. That matters because other tests in this process may have
  // left a driver name that does not exist.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// ---- canvas ↔ window ------------------------------------------------------

struct MappingCase {
  // Window points are pixels from the top left with y down; canvas points are units from the
  // centre of a 1280 × 720 canvas with y up.
  int width, height;
  Vec2 window, canvas;
};

// The scale is the smaller of width / 1280 and height / 720, and the rest becomes bars. For 640 ×
// 400 that is min(0.5, 0.56) = 0.5, so the canvas is 360 px high with 20 px above and below.
// Points in the bars are not clamped: window y 0 gives (200 - 0) / 0.5 = 400, beyond the canvas
// edge at 360.
TEST(CanvasMappingTest, LetterboxesTheCanvasIntoAnyWindow) {
  const MappingCase cases[] = {
      {1280, 720, {640, 360}, {0, 0}},
      {1280, 720, {0, 0}, {-640, 360}},
      {1280, 720, {1280, 720}, {640, -360}},
      {1920, 1080, {960, 540}, {0, 0}},
      {1920, 1080, {0, 1080}, {-640, -360}},
      {640, 360, {160, 90}, {-320, 180}},
      // Taller than 16:9: bars above and below, 0.5 px per unit, canvas from y = 20.
      {640, 400, {0, 20}, {-640, 360}},
      {640, 400, {320, 200}, {0, 0}},
      {640, 400, {320, 0}, {0, 400}},  // in the top bar: off the canvas
      // Wider than 16:9: bars at the sides, canvas from x = 360.
      {2000, 720, {360, 0}, {-640, 360}},
      {2000, 720, {1640, 720}, {640, -360}},
      {2000, 720, {100, 360}, {-900, 0}},
  };
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.window.x << "," << c.window.y);
    CanvasMapping m(c.width, c.height);
    const Vec2 canvas = m.WindowToCanvas(c.window);
    EXPECT_NEAR(canvas.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(canvas.y, c.canvas.y, 1e-3);
    // The way back must give the same pixel, also for points in the bars.
    const Vec2 back = m.CanvasToWindow(c.canvas);
    EXPECT_NEAR(back.x, c.window.x, 1e-3);
    EXPECT_NEAR(back.y, c.window.y, 1e-3);
    // The interface's own hit testing reads pointers the same way.
    const Vec2 ui = WindowToCanvas(c.window, {float(c.width), float(c.height)});
    EXPECT_NEAR(ui.x, canvas.x, 1e-3);
    EXPECT_NEAR(ui.y, canvas.y, 1e-3);
  }
}

// ---- keys -----------------------------------------------------------------

struct KeyCase {
  // Scancodes held at once, followed by what the driving and the walking readings must be for
  // them. The same keys feed both sets.
  std::vector<SDL_Scancode> held;
  float throttle, steer;
  bool brake;
  Vec2 move;
  bool sprint, jump;
};

TEST(SdlInputTest, HeldKeysSetTheDrivingAndWalkingAxes) {
  // 1 / √2. Walking diagonally keeps length 1, so W with D moves by (d, d), while throttle and
  // steer are separate axes and both reach 1.
  const float d = 0.70710678f;
  const KeyCase cases[] = {
      {{}, 0, 0, false, {0, 0}, false, false},
      {{SDL_SCANCODE_W}, 1, 0, false, {0, 1}, false, false},
      {{SDL_SCANCODE_UP}, 1, 0, false, {0, 1}, false, false},
      {{SDL_SCANCODE_S}, -1, 0, false, {0, -1}, false, false},
      {{SDL_SCANCODE_DOWN}, -1, 0, false, {0, -1}, false, false},
      {{SDL_SCANCODE_A}, 0, -1, false, {-1, 0}, false, false},
      {{SDL_SCANCODE_RIGHT}, 0, 1, false, {1, 0}, false, false},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, 1, 1, false, {d, d}, false, false},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S}, 0, 0, false, {0, 0}, false, false},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_D}, 0, 0, false, {0, 0}, false, false},
      {{SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT}, 1, 0, false, {0, 1}, true, false},
      {{SDL_SCANCODE_RSHIFT}, 0, 0, false, {0, 0}, true, false},
      {{SDL_SCANCODE_SPACE}, 0, 0, true, {0, 0}, false, true},
      {{SDL_SCANCODE_S, SDL_SCANCODE_A, SDL_SCANCODE_SPACE}, -1, -1, true, {-d, -d}, false, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.held.size() << " keys, first "
                                    << (c.held.empty() ? "none" : SDL_GetScancodeName(c.held[0])));
    // Laid out like SDL's keyboard state: one byte per scancode, indexed by it, nonzero while
    // held.
    Uint8 keys[SDL_NUM_SCANCODES] = {};
    for (SDL_Scancode k : c.held) keys[k] = 1;
    // A new Input for each case, so no axis or button carries over from the case before.
    Input input{game::kBindingTable};
    SdlInput::ApplyKeys(keys, SDL_NUM_SCANCODES, input);
    EXPECT_FLOAT_EQ(input.Throttle(), c.throttle);
    EXPECT_FLOAT_EQ(input.Steer(), c.steer);
    EXPECT_EQ(input.Brake(), c.brake);
    EXPECT_NEAR(input.Move().x, c.move.x, 1e-5);
    EXPECT_NEAR(input.Move().y, c.move.y, 1e-5);
    EXPECT_EQ(input.Sprint(), c.sprint);
    EXPECT_EQ(input.Jump(), c.jump);
  }
}

// Fills in the scancode alone; keysym.sym stays 0, so handling that went by the key symbol would
// not see these presses.
SDL_Event KeyDown(SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the member that belongs to the type is the one to fill. button.state
  // stays 0 even for a press: only the event type tells a press from a release.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

TEST(SdlInputTest, EscapeAndAndroidBackAreTheBackKey) {
  const struct {
    SDL_Event event;
    bool back;
  } cases[] = {
      {KeyDown(SDL_SCANCODE_ESCAPE), true},
      {KeyDown(SDL_SCANCODE_AC_BACK), true},
      {KeyDown(SDL_SCANCODE_ESCAPE, true), false},  // a held key's repeats are not new presses
      {KeyDown(SDL_SCANCODE_BACKSPACE), false},
      {KeyDown(SDL_SCANCODE_W), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.event.key.keysym.scancode));
    Input input;
    SdlInput keys;
    // The order each frame needs: BeginFrame starts the frame's input, the events follow, and
    // EndEvents settles what the game will read.
    keys.BeginFrame(input);
    keys.HandleEvent(c.event, CanvasMapping(1280, 720), input);
    keys.EndEvents(input);
    EXPECT_EQ(input.BackKeyDown(), c.back);
  }
}

// The game reads the pointer once a frame, so a press and release that arrive together would
// cancel out and the click would be lost. The release is held back for the next frame, which means
// the same SdlInput must live across frames.
TEST(SdlInputTest, AClickWithinOneFrameStillShowsItsPressThenItsRelease) {
  const CanvasMapping mapping(640, 400);  // 0.5 px per unit, bars of 20 px
  Input input;
  SdlInput mouse;
  mouse.BeginFrame(input);
  mouse.HandleEvent(Mouse(SDL_MOUSEMOTION, 100, 100), mapping, input);
  mouse.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 420, 120), mapping, input);
  mouse.HandleEvent(Mouse(SDL_MOUSEMOTION, 421, 121), mapping, input);
  mouse.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 420, 120), mapping, input);
  mouse.EndEvents(input);
  EXPECT_TRUE(input.PointerPressed());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerReleased());
  // From pixel (420, 120): (420 - 320) / 0.5 = 200 and (200 - 120) / 0.5 = 160.
  EXPECT_NEAR(input.PointerPosition().x, 200, 1e-3);
  EXPECT_NEAR(input.PointerPosition().y, 160, 1e-3);

  // No event arrives in this frame; the release shown is the one kept from the frame before.
  mouse.BeginFrame(input);
  mouse.EndEvents(input);
  EXPECT_FALSE(input.PointerPressed());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_TRUE(input.PointerReleased());

  // The release lasts one frame, so a button cannot act on it twice.
  mouse.BeginFrame(input);
  mouse.EndEvents(input);
  EXPECT_FALSE(input.PointerReleased());
}

// ---- scenes to draw -------------------------------------------------------

class QuitRecorder : public Behaviour {
 public:
  // Keeps a reference, so the flag must still exist whenever the scene may be told to quit.
  explicit QuitRecorder(bool& quit) : quit_(quit) {}
  void OnApplicationQuit() override { quit_ = true; }

 private:
  bool& quit_;
};

// Runs a test's own function as part of each game frame, which lets a test change the scene from
// inside the loop of SdlWindow::Run.
class EveryFrame : public Behaviour {
 public:
  explicit EveryFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
  void Update() override { fn_(); }

 private:
  std::function<void()> fn_;
};

// The position is local to the parent, in canvas units, and marks the centre of the element; a
// null parent puts it at the root. The scene owns the object, so the reference is good only while
// the scene is loaded.
GameObject& UiElement(Scene& s, const char* name, GameObject* parent, Vec2 at, Vec2 size) {
  GameObject& o = s.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition({at.x, at.y, 0});
  o.AddComponent<UiRect>(size.x, size.y);
  return o;
}

// Each piece sits where the pixel checks below look for it in a 640 × 360
// window: half a pixel per canvas unit, 7 px per world unit at the default zoom.
void BuildTestScene(Scene& s) {
  // The ground is the x-z plane, with z up the window. A point lands at pixel (320 + 7x, 180 -
  // 7z): the land at x 20 is sampled at (460, 180) and the finish at z 20 at (320, 40). Moving an
  // object here means moving its sample in CheckPixels.
  GameObject& world = s.CreateObject("World");
  GameObject& land = s.CreateObject("Land", &world);
  land.GetTransform().SetLocalPosition({20, 0, 0});
  land.AddComponent<BoxCollider>(Vec2{10, 10});
  // Marks the box as land. The wall below has a collider without it and is expected in grey
  // instead of sand.
  land.AddComponent<LandArea>();
  GameObject& wall = s.CreateObject("Wall", &world);
  wall.GetTransform().SetLocalPosition({-20, 0, 0});
  wall.AddComponent<BoxCollider>(Vec2{4, 4});
  GameObject& zone = s.CreateObject("Finish", &world);
  // The tag is the key under which the drawing tests set the zone's style, which gives the yellow
  // tint CheckPixels looks for.
  zone.SetTag("EndPoint");
  zone.GetTransform().SetLocalPosition({0, 0, 20});
  zone.AddComponent<CircleCollider>(3.0f, true);
  GameObject& boat = s.CreateObject("Boat", &world);
  boat.GetTransform().SetLocalPosition({0, 0, -10});
  // The quarter turn lays the long side along x. The hull is sampled 8 px left of its centre,
  // about 1.1 units along that side.
  boat.GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
  boat.AddComponent<RigidBody>(game::Category::Boat, BodyType::Kinematic);
  boat.AddComponent<BoxCollider>(Vec2{2, 5});
  GameObject& raft = s.CreateObject("Raft", &world);
  raft.GetTransform().SetLocalPosition({10, 0, -10});
  raft.AddComponent<RigidBody>(game::Category::Walker, BodyType::Kinematic);
  raft.AddComponent<CircleCollider>(1.0f);
  // The raft has both a body and a marker, and its body must be drawn in the marker's blue.
  raft.AddComponent<WorldMarker>(Color{0, 0, 1, 1}, 2.0f);
  GameObject& person = s.CreateObject("Person", &world);
  person.GetTransform().SetLocalPosition({-10, 0, 10});
  person.AddComponent<WorldMarker>(Color{1, 1, 0, 1}, 2.0f, WorldMarker::Shape::Square, "Person");

  GameObject& canvas = UiElement(s, "Canvas", nullptr, {0, 0}, {1280, 720});
  // An element at canvas (x, y) is centred on pixel (320 + x / 2, 180 - y / 2), so this one is
  // sampled at (120, 80).
  UiElement(s, "Red", &canvas, {-400, 200}, {100, 60}).AddComponent<Image>(Color{1, 0, 0, 1});
  auto& half = UiElement(s, "Half", &canvas, {300, -250}, {200, 40}).AddComponent<Image>(Color{0, 1, 0, 1});
  half.SetFillMethod(FillMethod::Horizontal);
  // The bar covers pixels 420 to 520 across, so half a fill ends at 470. The samples at 445 and
  // 495 sit in the middle of either half.
  half.SetFillAmount(0.5f);
  GameObject& folded = UiElement(s, "Folded", &canvas, {-400, -200}, {100, 100});
  // A scale of 0 on the parent must hide the child as well. The child is a full red image, so any
  // drawing of it would show at (120, 280), where water is expected.
  folded.GetTransform().SetLocalScale({0, 0, 1});
  UiElement(s, "Inside", &folded, {0, 0}, {100, 100}).AddComponent<Image>(Color{1, 0, 0, 1});
  UiElement(s, "Label", &canvas, {-300, -100}, {300, 50}).AddComponent<Text>("Rescue 3/5", 32.0f);
  // The pointer tests find this button and the slider below by path, and the redraw test does the
  // same with other elements, so names and nesting are part of what they rely on.
  GameObject& button = UiElement(s, "Play", &canvas, {0, -300}, {160, 50});
  button.AddComponent<Image>(Color{0.2f, 0.4f, 0.9f, 1});
  button.AddComponent<Button>();
  // Spans canvas x 200 to 400, which the drag test uses to turn positions into values.
  UiElement(s, "Volume", &canvas, {300, 150}, {200, 20}).AddComponent<Slider>(0.0f, 1.0f, 0.25f);
  // A picture two pixels wide, red then blue, stretched over 100 × 50.
  auto picture = std::make_shared<const Texture>("two-tone", 2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
  // Covers pixels 245 to 295 with the seam between the colours at 270. The samples at 256 and 284
  // keep 14 px away from it, so smoothing at the seam does not matter.
  UiElement(s, "Flag", &canvas, {-100, 250}, {100, 50}).AddComponent<Image>().SetSprite(Sprite::Create(picture));
}

// A named spot and a test of its colour. Most of the world's colours are given as ranges, while
// flat opaque images must match exactly.
struct Pixel {
  const char* what;
  int x, y;
  std::function<bool(SDL_Color)> ok;
};

bool IsWater(SDL_Color c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g; }

// Serves both the direct drawing and the PNG written by the window, so both must be 640 × 360 and
// show BuildTestScene. The caller has to set the style of the "EndPoint" zone before drawing.
void CheckPixels(const Screenshot& shot) {
  const Pixel pixels[] = {
      {"sprite's left half", 256, 55, [](SDL_Color c) { return c.r > 200 && c.b < 60; }},
      {"sprite's right half", 284, 55, [](SDL_Color c) { return c.b > 200 && c.r < 60; }},
      {"red image", 120, 80, [](SDL_Color c) { return c.r == 255 && c.g == 0 && c.b == 0; }},
      {"filled half of the bar", 445, 305, [](SDL_Color c) { return c.g == 255 && c.r == 0 && c.b == 0; }},
      {"unfilled half of the bar", 495, 305, IsWater},
      {"image under a parent at scale 0", 120, 280, IsWater},
      {"open water", 603, 23, IsWater},
      {"land", 460, 180, [](SDL_Color c) { return c.r > 180 && c.g > 150 && c.b < 170 && c.r > c.b; }},
      {"wall", 180, 180, [](SDL_Color c) { return c.r > 90 && c.r < 160 && std::abs(c.r - c.b) < 30; }},
      {"end zone, tinted yellow", 320, 40, [](SDL_Color c) { return c.r > 100 && c.g > 100; }},
      {"boat hull", 312, 250, [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }},
      {"body in its marker's colour", 388, 252, [](SDL_Color c) { return c.b > 200 && c.r < 40 && c.g < 40; }},
      {"marker", 250, 110, [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b < 80; }},
  };
  for (const Pixel& p : pixels) {
    const SDL_Color c = shot.At(p.x, p.y);
    EXPECT_TRUE(p.ok(c)) << p.what << " at " << p.x << "," << p.y << " is " << int(c.r) << "," << int(c.g)
                         << "," << int(c.b);
  }
}

struct TestGame {
  Runtime rt;
  bool quit = false;
  // The collision table and the services go in before the scene is loaded, so they are there for
  // whatever the scene's objects ask for. `extra` runs last and can build on the finished test
  // scene.
  TestGame(std::function<void(Scene&)> extra = {}) {
    PhysicsSystem::Require(rt).SetCollisionTable(game::kCollisionTable);
    rt.AddService(std::make_unique<Input>());
    rt.AddService(std::make_unique<Platform>(PlatformConfig{}, rt.GetEvents(), rt.GetLog()));
    // The loader captures `this` to reach `quit`, so a TestGame must stay where it was
    // constructed: a moved or copied one would leave the loader pointing at the old object.
    rt.GetScenes().SetBuildList({{"Test", [this, extra](Scene& s) {
                        BuildTestScene(s);
                        s.CreateObject("Quit").AddComponent<QuitRecorder>(quit);
                        if (extra) extra(s);
                      }}});
    rt.GetScenes().LoadImmediate("Test");
  }
};

// A surface of its own drawn on through SDL's software renderer, freed with it.
struct SoftwareSurface {
  SoftwareSurface(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  // The renderer goes first because it draws on the surface. Either may be null after a failed
  // construction.
  ~SoftwareSurface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // Both pointers are owned, so a copy would free them twice.
  SoftwareSurface(const SoftwareSurface&) = delete;
  SoftwareSurface& operator=(const SoftwareSurface&) = delete;

  // Members are initialised in the order declared, and the renderer is made from the surface, so
  // the surface has to come first. If the surface fails the renderer is null too, which is why
  // tests assert the renderer alone.
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

fs::path FontPath() {
  std::string error;
  fs::path font = FindFont("DejaVuSans.ttf", FontSearchFolders(), error);
  // An ASSERT would not compile here, as it returns without a value; on failure the empty path
  // goes on to the caller.
  EXPECT_FALSE(font.empty()) << error;
  return font;
}

TEST(SceneRendererTest, DrawsTheWorldAndTheInterfaceIntoASoftwareSurface) {
  TestGame game;
  game.rt.Frame(0);
  // Declared before the SceneRenderer, so it is destroyed after everything that draws with it.
  const SoftwareSurface surface(640, 360);
  SDL_Renderer* renderer = surface.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SceneRenderer scene(renderer, FontPath());
  ASSERT_TRUE(scene.Open()) << scene.Error();
  scene.World().SetZoneStyle("EndPoint", {{1, 0.9f, 0.1f, 0.6f}, "Finish"});
  scene.Toasts().Show("Saved");
  for (int i = 0; i < 3; ++i) scene.Draw(game.rt, CanvasMapping(640, 360), {}, 1.0 / 60);
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(ReadScreenshot(renderer, shot, error)) << error;
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 360);
  CheckPixels(shot);
}

// The two caches forget by different rules: text goes when it has not been asked for during
// kKeepFrames frames, a texture when its picture has no owner left.
TEST(SceneRendererTest, CachesDropWhatIsNoLongerDrawn) {
  const SoftwareSurface surface(64, 64);
  SDL_Renderer* renderer = surface.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  TextCache text(renderer, FontPath());
  ASSERT_TRUE(text.Open()) << text.Error();
  const TextCache::Entry timer = text.Get("04:59", 20, {255, 255, 255, 255});
  ASSERT_NE(timer.texture, nullptr);
  // The same text, size and colour give the texture already made, not a new one.
  EXPECT_EQ(text.Get("04:59", 20, {255, 255, 255, 255}).texture, timer.texture);
  text.Get("Paused", 20, {255, 255, 255, 255});
  EXPECT_EQ(text.Size(), 2u);
  // Runs kKeepFrames + 1 frames. "Paused" is asked for in each and stays, while the timer's text
  // was last used before the first and passes the limit.
  for (int i = 0; i <= TextCache::kKeepFrames; ++i) {
    text.Get("Paused", 20, {255, 255, 255, 255});
    text.EndFrame();
  }
  EXPECT_EQ(text.Size(), 1u) << "the timer's old text went, the shown one stayed";

  TextureCache textures(renderer);
  auto picture = std::make_shared<const Texture>("icon", 4, 4, std::vector<std::uint8_t>(64, 255));
  ASSERT_NE(textures.Get(picture), nullptr);
  // The picture is still owned here, so its texture outlives the end of the frame.
  textures.EndFrame();
  EXPECT_EQ(textures.Size(), 1u);
  // Drops the last owner in the test. The cache must not keep the picture alive itself, or its
  // entry would never go.
  picture.reset();
  textures.EndFrame();
  EXPECT_EQ(textures.Size(), 0u);
}

TEST(SceneRendererTest, TheSeaDriftsOnlyWhileTheViewFollowsACamera) {
  // A menu has no world to follow: its sea stands still, so an idle menu has
  // nothing new to draw.
  for (const bool followed : {false, true}) {
    SCOPED_TRACE(followed ? "a camera to follow" : "no camera");
    TestGame game;
    game.rt.AddService(std::make_unique<PictureLibrary>(std::string(RB_ASSETS_DIR) + "/pictures", nullptr));
    game.rt.Frame(0);
    const SoftwareSurface surface(640, 360);
    SDL_Renderer* renderer = surface.renderer;
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SceneRenderer scene(renderer, FontPath());
    ASSERT_TRUE(scene.Open()) << scene.Error();
    GameObject* world = game.rt.Find("World");
    // Captures the pointer by value. It stays good because the scene is not reloaded during the
    // test.
    if (followed) scene.World().SetCameraTarget([world] { return world; });
    const CanvasMapping mapping(640, 360);
    // One signing and a further second pass before the reference is taken, so anything that
    // settles at the start is not mistaken for drift.
    scene.Advance(1.0 / 60);
    scene.Sign(game.rt, mapping, {});
    scene.Advance(1.0);
    const std::uint64_t before = scene.Sign(game.rt, mapping, {});
    scene.Advance(1.0);
    // Nothing but time changes between the two signatures. They must differ with a camera and be
    // equal without one.
    EXPECT_EQ(scene.Sign(game.rt, mapping, {}) != before, followed);
  }
}

// The band is a translucent ring, so a triangle overlapping its neighbour would show: red 200 at
// alpha 128 over red 0 gives about 100 once, but about 150 twice. One sample is at a corner and
// the rest are on three of the sides.
TEST(PainterTest, ABandFillsOnlyBetweenItsTwoOutlines) {
  const SoftwareSurface surface(64, 64);
  SDL_Renderer* renderer = surface.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  Painter painter(renderer);
  painter.Clear({0, 0, 200, 255});
  painter.FillBand({{8, 8}, {56, 8}, {56, 56}, {8, 56}}, {{20, 20}, {44, 20}, {44, 44}, {20, 44}}, {200, 0, 0, 128});
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(ReadScreenshot(renderer, shot, error)) << error;
  for (const auto& [x, y] : {std::pair{12, 12}, std::pair{32, 12}, std::pair{50, 32}, std::pair{32, 52}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_NEAR(shot.At(x, y).r, 100, 2) << "the band is blended once";
  }
  EXPECT_EQ(shot.At(32, 32).r, 0) << "the inside is left alone";
  EXPECT_EQ(shot.At(2, 2).r, 0) << "so is the outside";
}

TEST(PainterTest, APaintingAfterItsSigningSkipsOnlyWhatAnOpaqueCoverHides) {
  const SoftwareSurface surface(64, 64);
  SDL_Renderer* renderer = surface.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  const struct {
    const char* what;
    SDL_FRect cover;
    Uint8 alpha;
    SDL_Color corner;  // what the pixel outside the small box shows
  } cases[] = {
      {"an opaque cover of the whole output", {0, 0, 64, 64}, 255, {200, 0, 0, 255}},
      {"a cover short of one edge", {0, 0, 64, 60}, 255, {0, 0, 200, 255}},
      {"a translucent cover", {0, 0, 64, 64}, 128, {100, 0, 100, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Painter painter(renderer);
    // Both passes must make the same calls in the same order, because the painting skips by what
    // the signing before it found covered.
    auto frame = [&] {
      painter.Clear({0, 0, 200, 255});
      painter.FillRect({0, 0, 64, 64}, {0, 0, 200, 255});
      painter.FillRect(c.cover, {200, 0, 0, c.alpha});
      painter.FillRect({20, 20, 10, 10}, {0, 200, 0, 255});
    };
    painter.BeginSigning();
    frame();
    painter.EndSigning();
    painter.BeginPainting();
    frame();
    Screenshot shot;
    std::string error;
    ASSERT_TRUE(ReadScreenshot(renderer, shot, error)) << error;
    // (25, 25) lies in the small box drawn over the cover. (2, 62) lies below row 60, so the cover
    // that is short of one edge leaves it blue.
    const SDL_Color small = shot.At(25, 25), corner = shot.At(2, 62);
    EXPECT_EQ(small.g, 200) << "what lies over the cover is drawn";
    EXPECT_NEAR(corner.r, c.corner.r, 2);
    EXPECT_NEAR(corner.b, c.corner.b, 2);
  }

  // What a cover hides is no part of the signature; what lies over it is.
  Painter painter(renderer);
  // Each call is a complete signing of its own, so the order in which the comparisons below
  // evaluate their two sides does not matter.
  auto sign = [&](SDL_FRect under, SDL_FRect over) {
    painter.BeginSigning();
    painter.Clear({0, 0, 0, 255});
    painter.FillRect(under, {0, 0, 200, 255});
    painter.FillRect({0, 0, 64, 64}, {200, 0, 0, 255});
    painter.FillRect(over, {0, 200, 0, 255});
    return painter.EndSigning();
  };
  // Only the rectangle under the opaque cover moves, so the signatures are equal. In the next line
  // the one on top moves by a single pixel and they differ.
  EXPECT_EQ(sign({1, 1, 5, 5}, {20, 20, 10, 10}), sign({9, 9, 5, 5}, {20, 20, 10, 10}));
  EXPECT_NE(sign({1, 1, 5, 5}, {20, 20, 10, 10}), sign({1, 1, 5, 5}, {21, 20, 10, 10}));
}

// A panel waiting below the view, or anything past the clip, is neither drawn
// nor signed; and it is not counted, so the painting still skips exactly what
// its signing found covered.
TEST(PainterTest, WhatLiesWhollyOutsideTheOutputOrTheClipIsNeitherDrawnNorSigned) {
  const SoftwareSurface surface(64, 64);
  SDL_Renderer* renderer = surface.renderer;
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  Painter painter(renderer);
  const SDL_Rect left{0, 0, 32, 64};
  // `away` is drawn as a rectangle and again as a triangle on the same corners, so both kinds of
  // filling are checked against the output's edge. `clipped` is drawn while only columns 0 to 31
  // are open.
  auto frame = [&](SDL_FRect away, SDL_FRect clipped) {
    painter.FillRect({0, 0, 64, 64}, {0, 0, 200, 255});
    painter.FillRect(away, {200, 0, 0, 255});
    painter.FillConvex({{away.x, away.y}, {away.x + away.w, away.y}, {away.x, away.y + away.h}}, {200, 0, 0, 255});
    painter.SetClip(&left);
    painter.FillRect(clipped, {200, 0, 0, 255});
    painter.SetClip(nullptr);
    painter.FillRect({20, 20, 10, 10}, {0, 200, 0, 255});
  };
  auto sign = [&](SDL_FRect away, SDL_FRect clipped) {
    painter.BeginSigning();
    frame(away, clipped);
    return painter.EndSigning();
  };
  const SDL_FRect below{0, 3000, 64, 40}, pastClip{40, 0, 10, 10};
  // Rows 3000 and 3010 are both below the 64 rows of the output, and columns 40 and 44 are both
  // past the clip, so moving between them changes nothing.
  EXPECT_EQ(sign(below, pastClip), sign({0, 3010, 64, 40}, {44, 4, 10, 10}));
  // At y 60 the rectangle reaches 4 rows into the output. In the next check, x 30 leaves 2 columns
  // inside the clip.
  EXPECT_NE(sign(below, pastClip), sign({0, 60, 64, 40}, pastClip)) << "a sliver on the output counts";
  EXPECT_NE(sign(below, pastClip), sign(below, {30, 0, 10, 10})) << "so does one inside the clip";

  // Signs this frame once more, because the comparisons above ended on signings of other frames
  // and the painting must follow the signing of its own.
  sign(below, pastClip);
  painter.BeginPainting();
  frame(below, pastClip);
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(ReadScreenshot(renderer, shot, error)) << error;
  EXPECT_EQ(shot.At(45, 5).b, 200) << "nothing past the clip is drawn";
  EXPECT_EQ(shot.At(25, 25).g, 200);
  EXPECT_EQ(shot.At(5, 5).b, 200) << "the cover is drawn: only what it hides is skipped";
}

// ---- the window, under SDL's dummy video driver ---------------------------

WindowSettings TestWindow() {
  WindowSettings s;
  s.width = 640;
  s.height = 360;
  // Besides needing no graphics card, this makes it the CPU that draws, which decides the rate the
  // window picks when drawRate is 0.
  s.softwareRenderer = true;
  s.hidden = true;
  s.audio = false;
  return s;
}

// The test game (with `extra` in its scene) in a small hidden window on the
// dummy drivers; a test asserts `opened`, with the window's Error().
struct DummyWindow {
  // The comma runs UseDummyDrivers before the first member is built, so the drivers are set before
  // SDL starts any subsystem.
  explicit DummyWindow(std::function<void(Scene&)> extra = {}, const WindowSettings& settings = TestWindow())
      : game((UseDummyDrivers(), std::move(extra))), window(game.rt), opened(window.Open(settings)) {}

  // The order matters: the window is built on the game's runtime and opened last, and it is
  // destroyed before the runtime it refers to.
  TestGame game;
  SdlWindow window;
  bool opened;
};

TEST(SdlWindowTest, RunsFramesAndWritesTheLastOneAsAPng) {
  DummyWindow w;
  auto& [game, window, opened] = w;
  ASSERT_TRUE(opened) << window.Error();
  window.World().SetZoneStyle("EndPoint", {{1, 0.9f, 0.1f, 0.6f}, "Finish"});
  // The process id keeps test processes running at the same time from writing the same file.
  const fs::path png = fs::temp_directory_path() / ("rb-window-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(window.Run({3, png.string()})) << window.Error();
  EXPECT_TRUE(game.quit) << "a run that ends is a normal quit";

  std::ifstream in(png, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the first assertion on its contents, so a failure leaves no file behind.
  fs::remove(png);
  DecodedPicture picture = DecodePicture(bytes, png.string());
  ASSERT_TRUE(picture) << picture.error;
  Screenshot shot{picture.texture->Width(), picture.texture->Height(), picture.texture->Pixels()};
  CheckPixels(shot);
}

TEST(SdlWindowTest, ClosingTheWindowOrTheGamesQuitEndsTheLoopNormally) {
  {
    DummyWindow w;
    auto& [game, window, opened] = w;
    ASSERT_TRUE(opened) << window.Error();
    SDL_Event close{};
    close.type = SDL_QUIT;
    // Pushed after the window is open, as SDL's event queue must be running to take it. Run is
    // then called with no frame limit, so the close event is what ends it.
    SDL_PushEvent(&close);
    EXPECT_TRUE(window.Run());
    EXPECT_TRUE(game.quit);
  }
  {
    // Declared before the window, since the scene's function keeps a reference to it.
    int frames = 0;
    DummyWindow w([&frames](Scene& s) {
      s.CreateObject("Quitter").AddComponent<EveryFrame>([&frames] {
        if (++frames == 3) GetPlatform().Quit();
      });
    });
    auto& [game, window, opened] = w;
    ASSERT_TRUE(opened) << window.Error();
    // The 100 frames are only a bound in case the quit is missed. Quitting during frame 3 must end
    // the loop before a fourth.
    EXPECT_TRUE(window.Run({100, ""}));
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(game.quit);
  }
}

// For example, a text that changes on frame 4 is drawn on frames 1 and 4 at either rate. An
// element that moves every frame is drawn on all 6 at the full rate, and on every second one, 3 in
// all, at 30.
struct RedrawCase {
  const char* what;
  // Called on every frame with its number, from 1.
  std::function<void(Runtime&, int)> change;
  long long drawn;  // of 6 frames
  // Of the same 6 at 30 frames drawn a second, the rate where the CPU draws:
  // every second frame at most, yet a change is drawn on the frame it happens
  // when the frame before it had nothing new to show.
  long long drawnAt30;
};

// The first frame is always new, so a still scene counts 1. The fill case grows by 0.001 of a 100
// px bar, a tenth of a pixel per frame, and must still count as a different look each time.
TEST(SdlWindowTest, DrawsAndPresentsOnlyFramesThatLookDifferent) {
  auto element = [](Runtime& rt, const char* path) { return rt.Find(path); };
  const RedrawCase cases[] = {
      {"nothing moves", [](Runtime&, int) {}, 1, 1},
      {"an element moves every frame",
       [&](Runtime& rt, int n) { element(rt, "Canvas/Red")->GetTransform().SetLocalPosition({float(n), 0, 0}); }, 6,
       3},
      {"a text changes on frame 4",
       [&](Runtime& rt, int n) {
         if (n == 4) element(rt, "Canvas/Label")->GetComponent<Text>()->SetText("Rescue 4/5");
       },
       2, 2},
      {"a fill grows by a hair",
       [&](Runtime& rt, int n) { element(rt, "Canvas/Half")->GetComponent<Image>()->SetFillAmount(0.5f + 0.001f * float(n)); },
       6, 3},
      {"a body turns a little on frame 3",
       [&](Runtime& rt, int n) {
         if (n == 3) element(rt, "World/Boat")->GetTransform().SetLocalRotation(Quat::Euler(0, 91, 0));
       },
       2, 2},
  };
  for (const int rate : {60, 30, 0}) {
    for (const RedrawCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", draw rate " + std::to_string(rate));
      // Counts from 1 again for each case and rate; the scene's function raises it before making
      // its change.
      int frame = 0;
      WindowSettings settings = TestWindow();
      settings.drawRate = rate;
      DummyWindow w(
          [&](Scene& s) {
            s.CreateObject("Changer").AddComponent<EveryFrame>([&] { c.change(Runtime::Current(), ++frame); });
          },
          settings);
      auto& [game, window, opened] = w;
      ASSERT_TRUE(opened) << window.Error();
      // 0 lets the window choose; SDL's software renderer here is the CPU drawing.
      EXPECT_EQ(window.DrawEvery(), rate == 60 ? 1 : 2);
      ASSERT_TRUE(window.Run({6, ""}));
      EXPECT_EQ(window.Stats().frames, 6);
      EXPECT_EQ(window.Stats().drawn, rate == 60 ? c.drawn : c.drawnAt30);
    }
  }
}

// Step is given the seconds that pass, so two seconds of toast take no real waiting. The toast is
// there as soon as the platform is asked, before any step.
TEST(SdlWindowTest, ToastsFromThePlatformShowForTwoSeconds) {
  DummyWindow w;
  SdlWindow& window = w.window;
  ASSERT_TRUE(w.opened) << window.Error();
  GetPlatform().ShowToast("Not enough coins");
  EXPECT_EQ(window.Toasts().Count(), 1u);
  window.Step(0);
  for (int i = 0; i < 19; ++i) window.Step(0.1);
  EXPECT_EQ(window.Toasts().Count(), 1u) << "1.9 s in";
  window.Step(0.1);
  EXPECT_EQ(window.Toasts().Count(), 0u) << "2 s in";
}

TEST(SdlWindowTest, AMissingFontIsAnErrorNamingWhereItLooked) {
  WindowSettings s = TestWindow();
  const fs::path empty = fs::temp_directory_path() / ("rb-no-fonts-" + std::to_string(getpid()));
  fs::create_directories(empty);
  // The folder exists but is empty, so the search fails even on a machine where the font is
  // installed.
  s.fontFolders = {empty};
  DummyWindow w({}, s);
  SdlWindow& window = w.window;
  EXPECT_FALSE(w.opened);
  // The expectations below need only the error text and the path, so the folder can go first.
  fs::remove_all(empty);
  EXPECT_NE(window.Error().find("DejaVuSans.ttf"), std::string::npos) << window.Error();
  EXPECT_NE(window.Error().find(empty.string()), std::string::npos) << window.Error();
}

TEST(SdlWindowTest, NoDisplayIsAClearError) {
  // Set here directly, because DummyWindow would put the dummy driver back and the window would
  // open.
  setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  TestGame game;
  SdlWindow window(game.rt);
  EXPECT_FALSE(window.Open(TestWindow()));
  EXPECT_NE(window.Error().find("cannot open a display"), std::string::npos) << window.Error();
}

// ---- pointer on the interface ---------------------------------------------

struct ClickCase {
  const char* what;
  std::vector<Vec2> path;  // canvas points: press at the first, release at the last
  int presses;
};

// The button under the press is remembered until the release, and what lies between does not
// count: sliding off and back on still presses once, while a press that began elsewhere does
// nothing.
TEST(UiPointerTest, AButtonPressesOnReleaseOverTheSameButton) {
  const ClickCase cases[] = {
      {"press and release on it", {{0, -300}, {0, -300}}, 1},
      {"release beside it", {{0, -300}, {300, -300}}, 0},
      {"press beside, release on it", {{300, -300}, {0, -300}}, 0},
      {"slide off and back on", {{0, -300}, {300, -300}, {10, -290}}, 1},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    int presses = 0;
    TestGame game;
    game.rt.Frame(0);
    game.rt.Find("Canvas/Play")->GetComponent<Button>()->SetAction([&presses] { ++presses; });
    // Through window pixels, so the letterboxing is on the way.
    const CanvasMapping mapping(640, 400);
    Input& input = *game.rt.FindService<Input>();
    // These two live for the whole path, since the press and the release arrive in different
    // frames.
    SdlInput mouse;
    UiPointer pointer;
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      // For example, (0, -300) becomes pixel (320, 350), as 200 + 300 × 0.5 = 350. The cut to
      // whole pixels is at most 2 units, far less than the distance to the button's edge.
      const Vec2 w = mapping.CanvasToWindow(c.path[i]);
      // The first point is the press, the last the release, and those between are moves. The press
      // carries its own position, so no move has to come before it.
      const Uint32 type = i == 0 ? SDL_MOUSEBUTTONDOWN : i + 1 == c.path.size() ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
      mouse.BeginFrame(input);
      mouse.HandleEvent(Mouse(type, int(w.x), int(w.y)), mapping, input);
      mouse.EndEvents(input);
      // The pointer reads the finished input, so it comes after EndEvents.
      pointer.Update(input);
      game.rt.Frame(1.0 / 60);
    }
    EXPECT_EQ(presses, c.presses);
  }
}

TEST(UiPointerTest, ASliderFollowsTheDragAndHoverHighlightsButtons) {
  TestGame game;
  game.rt.Frame(0);
  Slider* volume = game.rt.Find("Canvas/Volume")->GetComponent<Slider>();
  const Button* play = game.rt.Find("Canvas/Play")->GetComponent<Button>();
  Input& input = *game.rt.FindService<Input>();
  UiPointer pointer;
  // Sets the pointer in canvas units straight on the Input, without SDL events or window pixels.
  // BeginFrame comes first so that a change of `held` counts as a press or release of this frame.
  auto frame = [&](Vec2 p, bool held) {
    input.BeginFrame();
    input.SetPointer(p, held);
    pointer.Update(input);
  };
  frame({0, -300}, false);
  EXPECT_EQ(pointer.Hovered(), play);
  frame({250, 150}, true);  // a quarter along the slider
  // The slider runs from 200 to 400, so 250 is (250 - 200) / 200 = 0.25.
  EXPECT_NEAR(volume->Value(), 0.25f, 1e-4);
  // Hovered reports buttons only; a slider under the pointer gives null.
  EXPECT_EQ(pointer.Hovered(), nullptr);
  // Once the slider is grabbed only x counts, wherever the pointer goes: (350 - 200) / 200 = 0.75.
  frame({350, 0}, true);  // off the slider, still dragging
  EXPECT_NEAR(volume->Value(), 0.75f, 1e-4);
  // The position at the release still counts. It would be (500 - 200) / 200 = 1.5, which is held
  // to the slider's maximum of 1.
  frame({500, 0}, false);
  EXPECT_NEAR(volume->Value(), 1.0f, 1e-4);
  // Were the drag still on, x 300 would set the value to 0.5.
  frame({300, 150}, false);  // moving without a press does not drag
  EXPECT_NEAR(volume->Value(), 1.0f, 1e-4);
}

}  // namespace
}  // namespace engine
