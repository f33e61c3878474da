// The gallery as its command runs it: the built game on a display of its own
// writes the start-up, the menu and the fail panel as real 1280 × 720 pictures.
// (The levels' shots take a minute or more and are left to scripts/gallery.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <vector>

#include "engine/media/picture_decoder.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

// The game opens a real display, whose driver libraries keep allocations the
// leak checker would report (see window_driver_leaks.h); its own memory is
// leak-checked by the other tests.
int RunGame(const std::string& args, const fs::path& log) {
  const std::string cmd = std::string("LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") +
                          std::string(RB_BINARY_DIR) + "/app/rescue-boat " + args + " >" + log.string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(Gallery, WritesTheStartUpTheMenuAndTheFailPanelAsWholeWindowPictures) {
  testing_support::XvfbDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no Xvfb display";
  testing_support::TempDir dir;
  const fs::path shots = dir.Path() / "shots";
  ASSERT_EQ(RunGame("--gallery " + shots.string() + " --data-dir " + (dir.Path() / "data").string(),
                dir.Path() / "log.txt"),
            0);
  for (const char* name : {"startup.png", "menu-02-main.png", "menu-11-levels.png", "fail-time-up.png"}) {
    SCOPED_TRACE(name);
    std::ifstream in(shots / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const engine::DecodedPicture picture = engine::DecodePicture(bytes, name);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.texture->Width(), 1280);
    EXPECT_EQ(picture.texture->Height(), 720);
  }
}

TEST(Gallery, IsForTheWindowOnly) {
  testing_support::TempDir dir;
  EXPECT_EQ(RunGame("--headless --gallery " + dir.Path().string(), dir.Path() / "log.txt"), 2);
  EXPECT_EQ(RunGame("--gallery " + dir.Path().string() + " --frames 3", dir.Path() / "log.txt"), 2);
}

}  // namespace
