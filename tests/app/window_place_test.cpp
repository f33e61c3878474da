// links: rb_game rb_front_sdl
// The window's place and size as the built game keeps them between launches,
// on an Xvfb of the test's own: under a window manager (openbox) that frames
// the window, and without one, with places and sizes no display could take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/front/sdl/window_placement.h"
#include "engine/prefs/preferences.h"
#include "support/temp_dir.h"
#include "support/window_driver_leaks.h"
#include "support/xvfb_display.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A silent window smaller than the display, so that a manager has room to frame it.
engine::WindowSettings SmallWindow() {
  engine::WindowSettings s;
  s.audio = false;
  s.vsync = false;
  s.width = 800;
  s.height = 450;
  return s;
}

testing_support::XvfbDisplay& Display() {
  static testing_support::XvfbDisplay display;
  return display;
}

struct Stored {
  int x = INT_MIN, y = INT_MIN, w = 0, h = 0, fullscreen = -1;
};

Stored ReadPlace(const fs::path& data) {
  engine::EventBus bus;
  engine::Log log(bus);
  auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", log, nullptr);
  Stored s;
  s.x = prefs->GetInt("desktop.window.x", INT_MIN);
  s.y = prefs->GetInt("desktop.window.y", INT_MIN);
  s.w = prefs->GetInt("desktop.window.width", 0);
  s.h = prefs->GetInt("desktop.window.height", 0);
  s.fullscreen = prefs->GetInt("desktop.window.fullscreen", -1);
  return s;
}

void WritePlace(const fs::path& data, const Stored& s) {
  fs::create_directories(data);
  engine::EventBus bus;
  engine::Log log(bus);
  auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", log, nullptr);
  prefs->SetInt("desktop.window.x", s.x);
  prefs->SetInt("desktop.window.y", s.y);
  prefs->SetInt("desktop.window.width", s.w);
  prefs->SetInt("desktop.window.height", s.h);
  prefs->SetInt("desktop.window.fullscreen", s.fullscreen);
  prefs->Flush();
}

// The game in its window for a few frames, then closed as a player closes it.
int Launch(const fs::path& data, const std::string& args = "") {
  // The X and OpenGL libraries keep memory until exit (window_driver_leaks.h);
  // under the sanitizers every other fault still ends the run.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(RB_BINARY_DIR) +
                          "/app/rescue-boat --data-dir " + data.string() +
                          " --frames 20 " + args + " >/dev/null 2>" + (data.parent_path() / "stderr.txt").string();
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// A window manager on the test's display, for as long as it lives: openbox,
// which frames every window with a title bar. Up() once it manages windows.
class WindowManager {
 public:
  explicit WindowManager(const fs::path& dir) {
    const fs::path ready = dir / "wm-ready";
    const std::string startup = "touch " + ready.string();
    const char* argv[] = {"openbox", "--startup", startup.c_str(), nullptr};
    if (::posix_spawnp(&pid_, "openbox", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
      return;
    }
    // Waits for the manager to say it is running, not for game time.
    for (int i = 0; i < 500 && !fs::exists(ready); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    up_ = fs::exists(ready);
  }
  ~WindowManager() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool Up() const { return up_; }

 private:
  pid_t pid_ = -1;
  bool up_ = false;
};

TEST(WindowPlacement, AKeptPlaceIsTakenOnlyOnADisplayWhateverItsNumbers) {
  const std::vector<engine::ScreenRect> displays{{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
  struct Case {
    int x, y;
    bool taken;
  } cases[] = {
      {0, 0, true},           {1264, 704, true},    {3183, 1063, true},
      {3184, 1063, false},    {1000, 1000, false},  {3200, 0, false},
      {-16, -16, true},       {-17, 0, false},     {INT_MAX, INT_MAX, false},
      {INT_MAX - 10, 0, false}, {INT_MIN, INT_MIN, false}, {0, INT_MAX, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::PlaceOnADisplay(c.x, c.y, displays), c.taken) << c.x << ", " << c.y;
  EXPECT_FALSE(engine::PlaceOnADisplay(0, 0, {}));
  EXPECT_TRUE(engine::SizeFitsADisplay(1920, 1080, displays));
  EXPECT_FALSE(engine::SizeFitsADisplay(1921, 720, displays));
  EXPECT_FALSE(engine::SizeFitsADisplay(16384, 16384, displays));
}

TEST(WindowPlace, TenLaunchesInARowUnderAWindowManagerOpenAtTheSamePlace) {
  if (!Display().Available()) GTEST_SKIP() << "no Xvfb to open a window on";
  TempDir dir;
  WindowManager wm(dir.Path());
  if (!wm.Up()) GTEST_SKIP() << "no window manager (openbox) to frame the window";
  const fs::path data = dir.Path() / "data";
  // A window smaller than the display, so that the manager has room to place it.
  ASSERT_EQ(Launch(data, "--window-size 800x450"), 0);
  const Stored first = ReadPlace(data);
  ASSERT_NE(first.x, INT_MIN) << "the first launch kept no place";
  for (int launch = 2; launch <= 10; ++launch) {
    ASSERT_EQ(Launch(data), 0) << "launch " << launch;
    const Stored now = ReadPlace(data);
    EXPECT_EQ(now.x, first.x) << "launch " << launch;
    EXPECT_EQ(now.y, first.y) << "launch " << launch;
    EXPECT_EQ(now.w, 800);
    EXPECT_EQ(now.h, 450);
  }
}

// Without a window manager: the numbers a store may hold that no display can
// take open the window centred at its default size, and are not kept.
TEST(WindowPlace, APlaceOrSizeNoDisplayCanTakeIsNeitherTakenNorKept) {
  if (!Display().Available()) GTEST_SKIP() << "no Xvfb to open a window on";
  TempDir dir;
  const fs::path data = dir.Path() / "data";
  WritePlace(data, {INT_MAX, INT_MAX, 16384, 16384, 0});
  ASSERT_EQ(Launch(data), 0);
  Stored now = ReadPlace(data);
  EXPECT_EQ(now.w, 1280);
  EXPECT_EQ(now.h, 720);
  EXPECT_TRUE(now.x == INT_MIN || engine::PlaceOnADisplay(now.x, now.y, {{0, 0, 1280, 720}})) << now.x << ", " << now.y;

  // A fullscreen kept from a run with a window manager does not take here.
  WritePlace(data, {100, 100, 800, 450, 1});
  ASSERT_EQ(Launch(data), 0);
  now = ReadPlace(data);
  EXPECT_EQ(now.fullscreen, 0);
  EXPECT_EQ(now.w, 800);
  EXPECT_EQ(now.h, 450);

  // Asked for on the command line, a size is taken, but not kept.
  WritePlace(data, {100, 100, 800, 450, 0});
  ASSERT_EQ(Launch(data, "--window-size 3000x2000"), 0);
  now = ReadPlace(data);
  EXPECT_EQ(now.w, 800);
  EXPECT_EQ(now.h, 450);
}

// F11 with no window manager: SDL reports a fullscreen nobody carried out.
// The switch is undone, so that neither the fullscreen nor its size is kept.
TEST(WindowPlace, AFullscreenThatDidNotTakeIsUndoneAndNotKept) {
  if (!Display().Available()) GTEST_SKIP() << "no Xvfb to open a window on";
  engine::Runtime rt;
  engine::SdlWindow window(rt);
  engine::WindowSettings s = SmallWindow();
  s.x = 100;
  s.y = 100;
  ASSERT_TRUE(window.Open(s)) << window.Error();
  window.Step(0);
  window.SetFullscreen(true);
  for (int i = 0; i < 3; ++i) window.Step(1.0 / 60);
  EXPECT_FALSE(window.Placement().fullscreen) << "the X window never covered the display";
  window.CheckFullscreen();
  for (int i = 0; i < 3; ++i) window.Step(1.0 / 60);
  EXPECT_FALSE(window.Fullscreen());
  const engine::WindowPlacement p = window.Placement();
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 450);
  EXPECT_TRUE(p.sizeFits);
  rt.Shutdown();
}

// Under a window manager F11 gives a real fullscreen, which is kept.
TEST(WindowPlace, AFullscreenTheWindowManagerCarriedOutIsKept) {
  if (!Display().Available()) GTEST_SKIP() << "no Xvfb to open a window on";
  TempDir dir;
  WindowManager wm(dir.Path());
  if (!wm.Up()) GTEST_SKIP() << "no window manager (openbox) to frame the window";
  engine::Runtime rt;
  engine::SdlWindow window(rt);
  const engine::WindowSettings s = SmallWindow();
  ASSERT_TRUE(window.Open(s)) << window.Error();
  window.Step(0);
  window.SetFullscreen(true);
  // Waits for the manager's answer, not for game time: at most 2 s.
  for (int i = 0; i < 200 && !window.Placement().fullscreen; ++i) {
    window.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  window.CheckFullscreen();
  window.Step(1.0 / 60);
  EXPECT_TRUE(window.Fullscreen());
  const engine::WindowPlacement p = window.Placement();
  EXPECT_TRUE(p.fullscreen);
  EXPECT_EQ(p.width, 800) << "the windowed size is kept for leaving it";
  EXPECT_EQ(p.height, 450);
  rt.Shutdown();
}

}  // namespace
