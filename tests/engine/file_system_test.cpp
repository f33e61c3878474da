// links: rb_engine_platform
#include "engine/platform/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the engine's file functions against real files: whole-file writes, reads with a size limit,
// existence and removal, the check before a write, and the sweep of old temporary files. The
// fixture makes a folder before a test and deletes it afterwards. Writes, removals and checks
// answer with a string that holds the fault; a read gives the value, or the kind of fault and its
// text. Several tests end by listing the folder, so a temporary file left behind makes them fail.
// The helper here plants test files directly, without the code under test.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process ID and test name together keep tests that run at the same time out of each other's
    // folders. The ID can come round again, so remains of an earlier run are cleared before the
    // folder is made.
    dir_ = fs::temp_directory_path() /
           ("file_system_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Sorted because a directory iterator promises no order, and the tests compare the whole list.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileSystemTest, AtomicWriteReplacesTheWholeFileAndLeavesNothingElse) {
  const fs::path save = dir_ / "save.json";
  ASSERT_EQ(engine::WriteFileAtomic(save, std::string_view("first version, rather long")), "");
  // Narrows the permissions so that the next write has something to preserve: the file that
  // replaces this one must take them over.
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
  // The zero byte in the middle shows that the length is taken from the container and not from a
  // terminator.
  const std::vector<std::uint8_t> second = {'s', 'e', 'c', 0, 'n', 'd'};
  ASSERT_EQ(engine::WriteFileAtomic(save, second), "");

  auto bytes = engine::ReadFileBytes(save, 1024);
  ASSERT_TRUE(bytes) << bytes.error;
  EXPECT_EQ(*bytes.value, second);
  EXPECT_EQ(fs::status(save).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});

  ASSERT_EQ(engine::WriteFileAtomic(save, std::string_view("")), "");
  auto text = engine::ReadFileText(save, 1024);
  ASSERT_TRUE(text) << text.error;
  EXPECT_EQ(*text.value, "");
}

// A write that runs out of room half-way, the way a full disk would: the old
// contents must survive and the temporary file must go.
TEST_F(FileSystemTest, FailedWriteLeavesTheOldFile) {
  const fs::path save = dir_ / "save.json";
  ASSERT_EQ(engine::WriteFileAtomic(save, std::string_view("old")), "");

  // With a file size limit of 1024 bytes, the write of 4096 fails part of the way through. Going
  // over the limit also raises SIGXFSZ, which ends the process by default, so it is ignored and
  // the write returns an error instead. Only the soft limit is lowered, which lets the test raise
  // it again without privileges.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = engine::WriteFileAtomic(save, std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and signal handler are both back in place before the checks, so these and later tests
  // write under normal conditions.
  std::signal(SIGXFSZ, previous);

  EXPECT_THAT(error, HasSubstr("cannot write " + save.string() + ": "));
  EXPECT_EQ(engine::ReadFileText(save, 1024).value, "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
}

TEST_F(FileSystemTest, FaultsNameThePath) {
  const fs::path missing = dir_ / "missing.json";
  const fs::path folder = dir_ / "folder";
  fs::create_directories(folder / "inside");

  auto read = engine::ReadFileBytes(missing, 1024);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.error, "cannot read " + missing.string() + ": No such file or directory");
  EXPECT_THAT(engine::ReadFileText(folder, 1024).error, HasSubstr("cannot read " + folder.string()));
  EXPECT_THAT(engine::WriteFileAtomic(dir_ / "no" / "such" / "save.json", std::string_view("x")),
              HasSubstr("cannot write " + (dir_ / "no" / "such" / "save.json").string()));
  // The rename onto a folder fails after the data is written: the folder stays
  // and the temporary file goes.
  EXPECT_THAT(engine::WriteFileAtomic(folder, std::string_view("x")),
              HasSubstr("cannot write " + folder.string()));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

// What is no regular file is refused on its open descriptor, without waiting
// for a writer (a FIFO) or reading a byte (a device); a file larger than the
// reader allows is refused on its size, so a sparse file claiming 64 GB costs
// nothing.
TEST_F(FileSystemTest, ReadsOnlyRegularFilesWithinTheirBound) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path sparse = dir_ / "sparse";
  {
    // Setting the length without writing data makes a file that claims 64 GB but takes up almost
    // no disk space. The shift is done in off_t because 64 << 30 does not fit an int.
    int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);
    ::close(fd);
  }
  const fs::path exact = dir_ / "exact";
  ASSERT_EQ(engine::WriteFileAtomic(exact, std::string(1024, 'x')), "");

  struct Case {
    fs::path path;
    engine::ReadFault fault;
    std::string reason;
  } cases[] = {
      {fifo, engine::ReadFault::NotRegular, "not a regular file (a FIFO)"},
      {"/dev/zero", engine::ReadFault::NotRegular, "not a regular file (a character device)"},
      {dir_, engine::ReadFault::NotRegular, "not a regular file (a folder)"},
      {sparse, engine::ReadFault::TooLarge, "the file is 68719476736 bytes, more than the 1024 allowed"},
      {dir_ / "missing", engine::ReadFault::Missing, "No such file or directory"},
  };
  for (const Case& c : cases) {
    auto bytes = engine::ReadFileBytes(c.path, 1024);
    EXPECT_FALSE(bytes) << c.path;
    EXPECT_EQ(bytes.fault, c.fault) << c.path;
    EXPECT_EQ(bytes.reason, c.reason) << c.path;
    EXPECT_EQ(bytes.error, "cannot read " + c.path.string() + ": " + c.reason);
    EXPECT_EQ(engine::ReadFileText(c.path, 1024).fault, c.fault) << c.path;
  }
  auto text = engine::ReadFileText(exact, 1024);
  ASSERT_TRUE(text) << text.error;
  EXPECT_EQ(text.value->size(), 1024u);
  // The bound is inclusive: 1024 bytes pass a limit of 1024 and are refused at 1023.
  EXPECT_EQ(engine::ReadFileText(exact, 1023).fault, engine::ReadFault::TooLarge);
}

TEST_F(FileSystemTest, ExistsAndRemove) {
  const fs::path save = dir_ / "save.json";
  EXPECT_FALSE(engine::FileExists(save));
  // Removing what is not there counts as success.
  EXPECT_EQ(engine::RemoveFile(save), "");
  ASSERT_EQ(engine::WriteFileAtomic(save, std::string_view("x")), "");
  EXPECT_TRUE(engine::FileExists(save));
  EXPECT_FALSE(engine::FileExists(dir_));
  EXPECT_EQ(engine::RemoveFile(save), "");
  EXPECT_FALSE(engine::FileExists(save));
  // The folder is empty by now, so a plain remove() would delete it; the refusal comes from its
  // being a folder.
  EXPECT_THAT(engine::RemoveFile(dir_), HasSubstr("cannot remove " + dir_.string()));
}

}  // namespace

// Each place a write must fail is found before the write, with the write's own
// words; where it can write, nothing is left behind.
TEST_F(FileSystemTest, CheckWritableAnswersAsTheWriteWould) {
  WriteFile(dir_ / "plain", "x");
  fs::create_directory(dir_ / "folder");
  // The expected words are those of the system's own errors. The name of 300 letters is over the
  // 255 bytes that common file systems allow.
  const struct {
    fs::path path;
    const char* says;
  } refused[] = {
      {dir_ / "folder", "Is a directory"},
      {dir_ / "plain" / "x.rbr", "Not a directory"},
      {dir_ / "none" / "x.rbr", "No such file or directory"},
      {dir_ / (std::string(300, 'n') + ".rbr"), "File name too long"},
      {"/proc/self/x.rbr", ""},
  };
  for (const auto& c : refused) {
    const std::string fault = engine::CheckWritable(c.path);
    EXPECT_THAT(fault, HasSubstr("cannot write " + c.path.string() + ": " + c.says)) << c.path;
    EXPECT_NE(fault, "");
  }
  EXPECT_EQ(engine::CheckWritable(dir_ / "new.rbr"), "");
  EXPECT_EQ(engine::CheckWritable(dir_ / "plain"), "");
  // "new.rbr" must not appear here: the check may not leave behind the file it was asked about.
  EXPECT_THAT(Entries(), testing::ElementsAre("folder", "plain"));
}

// Only our own leftovers go: the pattern exactly, a regular file, older than
// the process that sweeps, of a process no longer running.
TEST_F(FileSystemTest, LeftoverTemporariesOfEndedProcessesAreRemoved) {
  // Gives a process ID known to have ended. The child leaves by _exit, so it does not run the
  // parent's exit handlers or flush its copied buffers, and waitpid reaps it, since a zombie would
  // still hold the ID.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), self = std::to_string(getpid()), alive = std::to_string(getppid());
  const auto start = std::chrono::system_clock::now();
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Near misses of the pattern: a number missing or not numeric, no file name in front, or
  // something after the last number.
  const char* kept[] = {"last.rbr", "notes.txt", "last.rbr.tmp-", "last.rbr.tmp-12-", "last.rbr.tmp-x-1",
                        ".tmp-1-1", "last.rbr.tmp-12-3.bak"};
  for (const char* name : kept) WriteFile(dir_ / name, "k");
  // The loop below makes this file old as well, so the running parent process is the one thing
  // that keeps it.
  WriteFile(dir_ / ("last.rbr.tmp-" + alive + "-1"), "a running process's write");
  WriteFile(dir_ / ("best.rbr.tmp-" + dead + "-2"), "fresh");  // changed after the start: kept
  fs::create_directory(dir_ / ("dir.rbr.tmp-" + dead + "-1"));
  fs::create_symlink("last.rbr", dir_ / ("link.rbr.tmp-" + dead + "-1"));
  // Makes the files old enough to be swept. The link is left out because last_write_time follows
  // it and would change last.rbr instead; "best.rbr" is left out to stay fresh, and is then set a
  // minute ahead.
  for (const auto& entry : fs::directory_iterator(dir_))
    if (!entry.is_symlink() && entry.path().filename().string().rfind("best.rbr", 0) != 0)
      fs::last_write_time(entry.path(), old);
  fs::last_write_time(dir_ / ("best.rbr.tmp-" + dead + "-2"), fs::file_time_type::clock::now() + std::chrono::minutes(1));
  WriteFile(dir_ / ("last.rbr.tmp-" + dead + "-7"), "1234567");
  WriteFile(dir_ / ("last.rbr.tmp-" + self + "-8"), "12");  // this PID, used before: not this run's
  WriteFile(dir_ / ("prefs.tmp-" + dead + "-9"), "123");
  for (const std::string& name : {"last.rbr.tmp-" + dead + "-7", "last.rbr.tmp-" + self + "-8", "prefs.tmp-" + dead + "-9"})
    fs::last_write_time(dir_ / name, old);

  // Given a name, the sweep takes only that file's temporaries: those numbered 7 and 8, with 7 + 2
  // = 9 bytes. The one of "prefs" stays for the call without a name, which finds just that file.
  auto onlyLast = engine::RemoveLeftoverTemporaries(dir_, start, "last.rbr");
  EXPECT_EQ(onlyLast.files, 2);
  EXPECT_EQ(onlyLast.bytes, 9u);
  EXPECT_TRUE(fs::exists(dir_ / ("prefs.tmp-" + dead + "-9")));
  auto all = engine::RemoveLeftoverTemporaries(dir_, start);
  EXPECT_EQ(all.files, 1);
  EXPECT_THAT(all.errors, testing::IsEmpty());
  std::vector<std::string> expected(std::begin(kept), std::end(kept));
  for (const std::string& name : {"last.rbr.tmp-" + alive + "-1", "best.rbr.tmp-" + dead + "-2",
                                  "dir.rbr.tmp-" + dead + "-1", "link.rbr.tmp-" + dead + "-1"})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_LE(engine::ProcessStartTime(), start);
  // A lower bound as well, so that a start time far in the past, such as one counted from the
  // wrong origin, does not pass.
  EXPECT_GT(engine::ProcessStartTime(), start - std::chrono::hours(1));
}
