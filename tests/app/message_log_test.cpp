// links: rb_app_start
// The log file of a window run: this run's and the one before, each bounded.
#include "app/message_log.h"

#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(MessageLog, KeepsThePreviousRunAndStopsAtItsBound) {
  TempDir dir;
  const fs::path folder = dir.Path() / "data";  // made by the first run
  std::string error;
  {
    // The inner scope destroys the first log before the second opens the same folder, as when one
    // run ends before the next starts.
    app::BoundedLogFile first;
    ASSERT_TRUE(first.Open(folder, 200, error)) << error;
    first.Write("first run\n");
  }
  app::BoundedLogFile second;
  ASSERT_TRUE(second.Open(folder, 200, error)) << error;
  EXPECT_EQ(Read(folder / app::kPreviousLogName), "first run\n");
  EXPECT_EQ(Read(folder / app::kLogName), "");
  const std::string line(40, 'x');
  // Ten lines of 41 bytes make 410 against a bound of 200. Four would take 164 and a fifth 205, so
  // the log has to fill before the loop ends.
  for (int i = 0; i < 10; ++i) second.Write(line + "\n");
  EXPECT_TRUE(second.Full());
  // `second` is still open here, so its text must reach the file without waiting for the
  // destructor.
  const std::string log = Read(folder / app::kLogName);
  EXPECT_LE(log.size(), 200u);
  EXPECT_EQ(log.substr(0, 41), line + "\n") << "whole writes while they fit";
  EXPECT_NE(log.find("[log full"), std::string::npos) << log;
  EXPECT_EQ(log.back(), '\n');
}

TEST(MessageLog, ALinkOrAFolderInItsPlaceIsNoLogButNoStop) {
  TempDir dir;
  fs::create_directories(dir.Path() / "elsewhere");
  // The link's target does not exist. Writing through the link would create it, which the last
  // check would see.
  fs::create_symlink(dir.Path() / "elsewhere" / "target", dir.Path() / app::kPreviousLogName);
  fs::create_directory(dir.Path() / app::kLogName);
  std::string error;
  app::BoundedLogFile log;
  EXPECT_FALSE(log.Open(dir.Path(), 200, error));
  EXPECT_NE(error.find(app::kLogName), std::string::npos) << error;
  // Writing after a failed Open must do no harm, so callers need not check first.
  log.Write("nowhere\n");
  EXPECT_FALSE(fs::exists(dir.Path() / "elsewhere" / "target"));
}

}  // namespace

namespace {

// Gives the exit status, or -1 when the shell did not exit normally. The errors file is
// overwritten by each run.
int RunHeadless(const std::string& args, const fs::path& errors) {
  const std::string cmd = std::string(RB_BINARY_DIR) + "/app/rescue-boat --headless " + args +
                          " --events /dev/null 2>" + errors.string();
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(MessageLog, AHeadlessRunLogsItsMessagesAndAHeadlessReplayLeavesTheFolderAlone) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // game reads it.
  std::ofstream(dir.Path() / "scenario.txt") << "wait 0\nbogus\n";
  EXPECT_EQ(RunHeadless("--data-dir " + (dir.Path() / "data").string() + " --script " +
                            (dir.Path() / "scenario.txt").string(),
                        dir.Path() / "errors.txt"),
            2);
  const std::string errors = Read(dir.Path() / "errors.txt"), log = Read(dir.Path() / "data" / app::kLogName);
  ASSERT_NE(errors.find("scenario line 2 (bogus)"), std::string::npos) << errors;
  // The log opens with a line of its own that standard error lacks, so the comparison starts after
  // the first newline.
  EXPECT_EQ(log.substr(log.find('\n') + 1), errors);

  // The replay file does not exist, so the run fails with 2, and even then it must not create its
  // data folder.
  EXPECT_EQ(RunHeadless("--data-dir " + (dir.Path() / "untouched").string() + " --replay " +
                            (dir.Path() / "none.rbr").string(),
                        dir.Path() / "errors.txt"),
            2);
  EXPECT_FALSE(fs::exists(dir.Path() / "untouched"));
}

}  // namespace
