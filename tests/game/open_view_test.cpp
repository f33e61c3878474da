// The view the player plays in: every level played to its end by the autopilot
// with every boat, as --view-events reports each frame, never keeps the body,
// the guidance target or a danger in reach under the interface; and the
// camera's own geometry of the open band; and the view seldom cuts.
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/front/headless/headless_driver.h"
#include "engine/front/headless/scenario.h"
#include "engine/ui/ui_opacity.h"
#include "game/autopilot/level_runner.h"
#include "game/level/play_cameras.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"
#include "support/game_binary.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using engine::CanvasBox;
using engine::Vec2;
using nlohmann::json;

bool Under(const json& point, const json& covers) {
  if (point.is_null()) return false;
  const float x = point[0], y = point[1];
  for (const json& c : covers) {
    const float cx = c[0], cy = c[1], w = c[2], h = c[3];
    if (x > cx && x < cx + w && y > cy && y < cy + h) return true;
  }
  return false;
}

// Whether a cover reaches more than two pixels into the box both ways: a
// thing whose edge just touches a button's rim is still seen whole.
bool BoxUnder(const json& box, const json& covers) {
  if (box.is_null()) return false;
  constexpr float kTouch = 2;
  const float x = box[0], y = box[1], w = box[2], h = box[3];
  for (const json& c : covers) {
    const float cx = c[0], cy = c[1], cw = c[2], ch = c[3];
    if (std::min(x + w, cx + cw) - std::max(x, cx) > kTouch && std::min(y + h, cy + ch) - std::max(y, cy) > kTouch)
      return true;
  }
  return false;
}

// Frames with each of body, target and danger under a cover, and the
// longest stretch of them.
struct Count {
  std::array<int, 3> under{}, longest{}, stretch{};
  void Add(const std::array<bool, 3>& hidden) {
    for (std::size_t k = 0; k < 3; ++k) {
      stretch[k] = hidden[k] ? stretch[k] + 1 : 0;
      under[k] += hidden[k];
      longest[k] = std::max(longest[k], stretch[k]);
    }
  }
};

struct Tally {
  int frames = 0;
  int modal = 0;
  Count points, boxes;
  // Frames after which the world jumped on the canvas.
  int cuts = 0;
};

// How far the world moves on the canvas from one frame's view to the next:
// the furthest that a ground point under the canvas's corners or its middle
// goes, in canvas pixels (pan and zoom alike).
float WorldShift(const json& from, const json& to) {
  const float u0 = 1280 / from["width"].get<float>(), u1 = 1280 / to["width"].get<float>();
  const Vec2 c0{from["centre"][0].get<float>(), from["centre"][1].get<float>()};
  const Vec2 c1{to["centre"][0].get<float>(), to["centre"][1].get<float>()};
  float most = 0;
  for (const Vec2 q : {Vec2{-640, -360}, Vec2{640, -360}, Vec2{-640, 360}, Vec2{640, 360}, Vec2{0, 0}}) {
    const Vec2 ground = c0 + q * (1 / u0);
    most = std::max(most, ((ground - c1) * u1 - q).Length());
  }
  return most;
}
// More than this in one frame at 20 frames a second (1200 pixels a second)
// is a cut, not a pan: no boat is that fast.
constexpr float kCut = 60;

Tally TallyOf(const std::vector<json>& events) {
  Tally t;
  const json* last = nullptr;
  for (const json& e : events) {
    if (e["type"] != "view") continue;
    if ((e["phase"] != "on foot" && e["phase"] != "boat") || e["fading"].get<bool>()) {
      last = nullptr;
      continue;
    }
    if (last && WorldShift(*last, e) > kCut) ++t.cuts;
    last = &e;
    // A panel or a shade over a quarter of the canvas and more (the
    // tutorial's cards): play waits under it.
    bool modal = false;
    for (const json& c : e["covers"]) modal = modal || c[2].get<float>() * c[3].get<float>() >= 1280 * 720 / 4.0f;
    if (modal) {
      ++t.modal;
      continue;
    }
    ++t.frames;
    const json& covers = e["covers"];
    bool danger = false, dangerBox = false;
    for (const json& d : e["dangers"]) danger = danger || Under(d, covers);
    for (const json& d : e["dangerBoxes"]) dangerBox = dangerBox || BoxUnder(d, covers);
    t.points.Add({Under(e["body"], covers), Under(e["target"], covers), danger});
    t.boxes.Add({BoxUnder(e["bodyBox"], covers), BoxUnder(e["targetBox"], covers), dangerBox});
  }
  return t;
}

// At most one frame in `share` and `longest` frames on end, for body, target
// and danger.
struct Bound {
  std::array<int, 3> share, longest;
};

void ExpectWithin(const Count& c, int frames, const Bound& b) {
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k == 0 ? "body" : k == 1 ? "target" : "danger");
    if (b.share[k] == 0) EXPECT_EQ(c.under[k], 0);
    else EXPECT_LE(c.under[k], frames / b.share[k]);
    EXPECT_LE(c.longest[k], b.longest[k]);
  }
}

TEST(OpenView, NothingThatMattersStaysUnderTheInterface) {
  // Each boat on a desktop and on a phone (whose thumb controls stay drawn),
  // each game in its own process and folder, side by side.
  struct Run {
    const char* platform;
    int boat;
    // The centres, and the boxes of all that is drawn for each.
    Bound points, boxes;
    // Most cuts (kCut) in the run.
    int cuts;
  };
  // The body never; the target and the dangers for a few frames while the
  // view swings to them (a fast turn, a whale turning at the edge of the
  // view, two dangers on both sides).
  constexpr Bound kDesktopPoints{{0, 250, 250}, {0, 4, 4}};
  constexpr Bound kDesktopBoxes{{0, 500, 300}, {0, 8, 8}};
  constexpr Bound kPhonePoints{{0, 2000, 500}, {0, 2, 8}};
  constexpr Bound kPhoneBoxes{{0, 500, 150}, {0, 2, 12}};
  // The view glides: some 205-245 cuts a run are left of the 710-770 (desktop)
  // and 330-370 (phone) it had when it snapped what it frames into the band.
  constexpr int kCuts = 280;
  const Run runs[] = {{"desktop", 1, kDesktopPoints, kDesktopBoxes, kCuts},
                      {"desktop", 2, kDesktopPoints, kDesktopBoxes, kCuts},
                      {"desktop", 3, kDesktopPoints, kDesktopBoxes, kCuts},
                      {"android", 1, kPhonePoints, kPhoneBoxes, kCuts},
                      {"iphone", 2, kPhonePoints, kPhoneBoxes, kCuts},
                      {"android", 3, kPhonePoints, kPhoneBoxes, kCuts}};
  constexpr std::size_t kRuns = std::size(runs);
  std::array<testing_support::TempDir, kRuns> dirs;
  std::array<std::future<testing_support::GameRun>, kRuns> played;
  for (std::size_t i = 0; i < kRuns; ++i)
    played[i] = std::async(std::launch::async, [&dirs, &runs, i] {
      return testing_support::RunGameBinary(dirs[i].Path(), "--fps 20 --autoplay --level all --view-events --boat " +
                                                                std::to_string(runs[i].boat) + " --platform " +
                                                                runs[i].platform);
    });
  for (std::size_t i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(std::string(runs[i].platform) + ", boat " + std::to_string(runs[i].boat));
    const testing_support::GameRun run = played[i].get();
    ASSERT_EQ(run.status, 0) << run.errors;
    const Tally t = TallyOf(run.events);
    // Fifteen levels at 20 frames a second: well over ten thousand frames of play.
    EXPECT_GT(t.frames, 10000);
    EXPECT_LT(t.modal, t.frames / 100);
    {
      SCOPED_TRACE("points");
      ExpectWithin(t.points, t.frames, runs[i].points);
    }
    {
      SCOPED_TRACE("boxes");
      ExpectWithin(t.boxes, t.frames, runs[i].boxes);
    }
    EXPECT_LE(t.cuts, runs[i].cuts) << "frames after which the world jumped over " << kCut << " px";
  }
}

TEST(OpenView, TheOpenBandIsTheTallestStripNoCoverCrosses) {
  const CanvasBox timer{{-110, 275}, {110, 345}}, pause{{535, 255}, {625, 345}};
  const CanvasBox legend{{-300, -350}, {300, -314}}, joystick{{-570, -310}, {-330, -70}};
  const CanvasBox shade{{-640, -360}, {640, 360}};
  struct Case {
    const char* what;
    std::vector<CanvasBox> covers;
    float low, high;
  } cases[] = {
      {"nothing over the world", {}, -360, 360},
      {"the display along the top and the keys", {timer, pause, legend}, -314, 255},
      {"a phone's controls too", {timer, pause, legend, joystick}, -70, 255},
      {"a full-screen shade is a moment, not a cover", {timer, shade}, -360, 275},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenBand band = OpenBandOf(c.covers);
    EXPECT_FLOAT_EQ(band.low, c.low);
    EXPECT_FLOAT_EQ(band.high, c.high);
  }
}

TEST(OpenView, KeepInBandMovesTheViewJustEnough) {
  // 128 m across: ten canvas units a metre.
  const OpenBand band{-300, 250};
  auto canvasY = [](Vec2 centre, Vec2 p) { return (p.y - centre.y) * 10; };
  // A body under the display comes down into the band, 50 units in.
  const Vec2 body{0, 30};
  Vec2 c = KeepInBand(128, {0, 0}, band, body, {}, 50, 20);
  EXPECT_NEAR(canvasY(c, body), 200, 1e-3);
  EXPECT_FLOAT_EQ(c.x, 0);
  // A body already inside stays put.
  EXPECT_EQ(KeepInBand(128, {0, 25}, band, body, {}, 50, 20).y, 25);
  // A target showing under the keys joins it where the body's room allows.
  const Vec2 target{10, -2};
  c = KeepInBand(128, {0, 25}, band, body, {target}, 50, 20);
  EXPECT_GE(canvasY(c, target), -280 - 1e-3);
  EXPECT_LE(canvasY(c, body), 200 + 1e-3);
  // One that cannot join it is put out of the view rather than left under the display.
  const Vec2 beyond{60, -1};
  c = KeepInBand(128, {0, 25}, band, body, {beyond}, 50, 20);
  const float x = (beyond.x - c.x) * 10, y = canvasY(c, beyond);
  EXPECT_TRUE(std::abs(x) > 640 || std::abs(y) > 360 || (y > band.low && y < band.high)) << x << " " << y;
  EXPECT_LE(canvasY(c, body), 200 + 1e-3);
  // How far the view must open for a target under the display to fit with
  // a body low in the band (64 m across: twenty units a metre), up to a bound;
  // one that fits already asks for nothing.
  const Vec2 low{0, 12.5f}, high{0, 40};
  EXPECT_NEAR(WidthToKeep(64, {0, 25}, band, low, {high}, 50, 20, 400), 27.5f * 1280 / 480, 1e-2);
  EXPECT_FLOAT_EQ(WidthToKeep(64, {0, 25}, band, low, {high}, 50, 20, 70), 70);
  EXPECT_FLOAT_EQ(WidthToKeep(64, {0, 25}, band, low, {Vec2{0, 30}}, 50, 20, 400), 64);
}

TEST(OpenView, ABoxIsKeptInTheBandOfItsOwnColumn) {
  const CanvasBox timer{{-110, 275}, {110, 345}}, joystick{{-570, -310}, {-330, -70}};
  const CanvasBox gauge{{-70, -260}, {70, -130}};
  const std::vector<CanvasBox> covers{timer, joystick, gauge};
  // Beside the thumb stick the view is open down to the bottom.
  const OpenBand overStick = OpenBandOver(covers, -600, -400), beside = OpenBandOver(covers, 200, 300);
  EXPECT_FLOAT_EQ(overStick.low, -70);
  EXPECT_FLOAT_EQ(overStick.high, 360);
  EXPECT_FLOAT_EQ(beside.low, -360);
  EXPECT_FLOAT_EQ(beside.high, 360);
  // 128 m across: ten canvas units a metre. A body high in the band and a
  // danger under the hold gauge that cannot rise to it: the view steps
  // sideways until the danger stands beside the gauge, the body where it was.
  const GroundBox body{{-1, 19}, {1, 21}}, danger{{-0.5f, -20}, {0.5f, -18}};
  const Vec2 c = KeepInBand(128, {0, 0}, covers, body, {danger}, 50, 20);
  EXPECT_FLOAT_EQ(c.y, 0);
  const float left = (danger.min.x - c.x) * 10, right = (danger.max.x - c.x) * 10;
  EXPECT_TRUE(right <= gauge.min.x - 20 + 0.01f || left >= gauge.max.x + 20 - 0.01f) << left << " " << right;
  EXPECT_LE(std::abs(c.x), 10) << "the smallest step";
}

// On a desktop the phone's controls step aside while keys play, and come back
// when one of them is pressed.
TEST(OpenView, TouchControlsShowOnlyWhileThePointerPlays) {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  testing_support::GameHarness harness(setup);
  engine::HeadlessDriver driver(harness.Rt(), 30);
  driver.RunFrames(1);
  auto run = [&driver](const std::string& script) {
    std::istringstream in(script);
    std::string error;
    ASSERT_EQ(driver.Run(engine::ParseScenario(in), error), 0) << error;
  };
  ASSERT_EQ(StartLevel(harness.Rt(), 3, 1), "");
  run("wait 9\n");
  ASSERT_NE(PlayUI::Instance, nullptr);
  const engine::GameObject* walking = PlayUI::Instance->ThirdPersonControls.Get();
  ASSERT_TRUE(walking && walking->ActiveInHierarchy());
  const engine::GameObject* jump = walking->Find("JumpButton");
  const engine::GameObject* legend = walking->Find("KeyLegend");
  ASSERT_TRUE(jump && legend);
  auto opacity = [jump] { return engine::ComposedOpacity(*jump); };
  EXPECT_EQ(opacity(), 0) << "a level starts with the keys";
  // Held by a finger, Jump still takes the press, and the controls come back.
  run("hold Jump 0.1\n");
  EXPECT_GT(opacity(), 0.3f);
  run("wait 0.3\n");
  EXPECT_EQ(opacity(), 1);
  run("keys up 0.4\n");
  EXPECT_EQ(opacity(), 0) << "the keys moving the rescuer fade them away";
  EXPECT_EQ(engine::ComposedOpacity(*legend), 1) << "the keys' own legend stays";
}

}  // namespace
}  // namespace game
