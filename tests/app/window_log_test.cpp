// The log file as a player finds it after starting the game from a launcher:
// the built game in a window on a display of its own, its messages both on
// standard error and in the data folder's log, the run before's kept beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "app/message_log.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int RunWindow(const fs::path& data, const fs::path& errors) {
  const std::string cmd = std::string("LSAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") + RB_BINARY_DIR +
                          "/app/rescue-boat --frames 20 --data-dir " + data.string() + " 2>" + errors.string();
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(WindowLog, EveryMessageGoesToTheLogAndTheRunBeforeIsKeptBothBounded) {
  testing_support::XvfbDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no Xvfb display";
  testing_support::TempDir dir;
  const fs::path data = dir.Path() / "data";
  fs::create_directories(data);
  // Left by something else than the game, far past the bound.
  std::ofstream(data / app::kLogName) << std::string(3 * app::kLogBytes, 'x');

  ASSERT_EQ(RunWindow(data, dir.Path() / "first.txt"), 0);
  const std::string first = Read(data / app::kLogName), errors = Read(dir.Path() / "first.txt");
  EXPECT_EQ(fs::file_size(data / app::kPreviousLogName), app::kLogBytes);
  ASSERT_EQ(first.rfind("rescue-boat ", 0), 0u) << first.substr(0, 200);
  ASSERT_NE(first.find(" started "), std::string::npos);
  EXPECT_FALSE(errors.empty()) << "a window run says something on standard error";
  EXPECT_EQ(first.substr(first.find('\n') + 1), errors) << "the log is standard error after its first line";

  ASSERT_EQ(RunWindow(data, dir.Path() / "second.txt"), 0);
  EXPECT_EQ(Read(data / app::kPreviousLogName), first);
  EXPECT_LE(fs::file_size(data / app::kLogName), app::kLogBytes);
}

}  // namespace
