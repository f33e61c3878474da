// links: rb_engine_prefs
#include "engine/prefs/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "support/event_recorder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

std::string ReadBytes(const fs::path& file) {
  // A file that cannot be opened reads as an empty string rather than failing, so a caller for
  // whom a missing file matters checks fs::exists first, as the broken-store test does with the
  // moved file.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An existing file is cut to nothing before the write, and the temporary stream closes at the end
// of the statement, so the bytes can be read by the next one. The folder must exist already; a
// failed open or write goes unreported here.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Appends to the name itself, so "prefs.db" with "-wal" gives "prefs.db-wal"; joining with / would
// name a child of the file instead. The path is taken by value, which leaves the caller's own
// unchanged.
fs::path WithSuffix(fs::path file, const std::string& suffix) { return file += suffix; }

// Works through a connection of its own, apart from any store the test holds open, and closes it
// again whether or not the statement succeeded. A failed ASSERT leaves only this helper, so the
// calling test goes on after it.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class PreferencesTest : public testing::Test {
 protected:
  // Gives each test an empty folder of its own. The process id keeps test processes running side
  // by side apart, and the counter does the same for fixtures built within one process, such as a
  // repeated test.
  PreferencesTest() {
    static int counter = 0;
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain a slash, which would turn the folder name into a nested
    // path. The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    dir_ = fs::temp_directory_path() /
           ("rb_prefs_" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a run that died earlier may have left a folder of the same name
    // with a store in it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.db";
    // Listening starts before a test can open a store, so what is logged while opening is recorded
    // too.
    events_.Listen(bus_);
  }
  // Stores held as locals of the test body are closed by now, so none of them flushes into a
  // folder that has just been removed.
  ~PreferencesTest() override { fs::remove_all(dir_); }

  // The caller owns the store: dropping the pointer closes it, and the tests reset it or end its
  // scope before they open the same file again. Log and bus are the fixture's, so its events land
  // in events_.
  std::unique_ptr<Preferences> OpenStore(const fs::path& file) { return Preferences::Open(file, log_, &bus_); }

  std::vector<Json> Events(std::string_view type) const { return events_.Of(std::string(type)); }

  // Returns the texts of one level in the order they were logged. Tests compare the number of
  // entries as well as the wording, so an additional message of that level fails them.
  std::vector<std::string> Logged(std::string_view level) const {
    std::vector<std::string> texts;
    for (const Json& e : Events("log")) {
      if (e["level"] == level) texts.push_back(e["text"]);
    }
    return texts;
  }

  fs::path dir_;
  fs::path file_;
  EventBus bus_;
  // Built from bus_, so it has to be declared after it: members are initialized in order of
  // declaration.
  Log log_{bus_};
  testing_support::EventRecorder events_;
};

TEST_F(PreferencesTest, ValuesSurviveReopenAfterFlushInANewFolder) {
  const fs::path file = dir_ / "not" / "there" / "prefs.db";
  {
    auto prefs = OpenStore(file);
    ASSERT_TRUE(prefs->IsPersistent());
    EXPECT_EQ(prefs->File(), file);
    prefs->SetInt("Currency", 1250);
    prefs->SetFloat("MusicVolume", -12.5f);
    prefs->SetInt("Gone", 1);
    prefs->Flush();
    // The first flush has put this key on disk, so the second has to remove a stored row. Merely
    // forgetting the value in memory would let it come back on reopening.
    prefs->DeleteKey("Gone");
    prefs->SetInt("Currency", 1300);
    prefs->Flush();
  }
  auto prefs = OpenStore(file);
  EXPECT_EQ(prefs->GetInt("Currency", 0), 1300);
  EXPECT_EQ(prefs->GetFloat("MusicVolume", 0), -12.5f);
  EXPECT_FALSE(prefs->HasKey("Gone"));
  EXPECT_THAT(Logged("error"), IsEmpty());
  EXPECT_THAT(Logged("warning"), IsEmpty());
}

TEST_F(PreferencesTest, NormalQuitFlushes) {
  // The temporary store is destroyed at the end of this statement, without a call to Flush, so the
  // value read by the next line can only have been written while the store was closing.
  OpenStore(file_)->SetInt("Boat_isLocked", 0);
  EXPECT_EQ(OpenStore(file_)->GetInt("Boat_isLocked", 1), 0);
}

// Each kind is read back through both getters after reopening, with defaults that differ from the
// stored values. A wrong-kind read must give the default: count holds 3, yet GetFloat yields -1.0,
// not 3.0.
TEST_F(PreferencesTest, AbsentKeysAndTheOtherKindReadAsTheDefault) {
  {
    auto prefs = OpenStore(file_);
    EXPECT_EQ(prefs->GetInt("absent", 7), 7);
    EXPECT_EQ(prefs->GetFloat("absent", 0.5f), 0.5f);
    EXPECT_FALSE(prefs->HasKey("absent"));
    prefs->SetInt("count", 3);
    prefs->SetFloat("volume", 2.5f);
    // The same key is set as an int and then as a float. The later kind must replace the earlier
    // one, so after reopening GetFloat finds 4.5 and GetInt falls back to -1.
    prefs->SetInt("switched", 4);
    prefs->SetFloat("switched", 4.5f);
  }
  auto prefs = OpenStore(file_);
  EXPECT_EQ(prefs->GetInt("count", -1), 3);
  EXPECT_EQ(prefs->GetFloat("count", -1.0f), -1.0f);
  EXPECT_EQ(prefs->GetFloat("volume", -1.0f), 2.5f);
  EXPECT_EQ(prefs->GetInt("volume", -1), -1);
  EXPECT_EQ(prefs->GetFloat("switched", -1.0f), 4.5f);
  EXPECT_EQ(prefs->GetInt("switched", -1), -1);
  EXPECT_TRUE(prefs->HasKey("count"));
  EXPECT_TRUE(prefs->HasKey("volume"));
  EXPECT_EQ(prefs->GetInt("Count", -1), -1) << "keys are case-sensitive";
}

TEST_F(PreferencesTest, AwkwardKeysComeBackVerbatim) {
  // Quotes and SQL fragments would break a statement that had the key pasted into its text, while
  // the variants in case and spacing must stay separate keys. The one with a nul inside is built
  // with an explicit length of 10, since a plain literal would end at the nul.
  const std::vector<std::string> keys = {
      "'", "\"", "''", "'; DROP TABLE prefs; --", "\"); DROP TABLE prefs; --", "x' OR '1'='1",
      "", " ", "key", "Key", "KEY", "key ", " key", "%", "_", "?1", ":key", "@key", "$key", "\\",
      "\n\t\r", "日本語のキー", "lifeboat 🚤", "Ünïcödé", std::string("nul\0inside", 10),
      std::string(5000, 'k'), "prefs", "sqlite_master",
  };
  {
    auto prefs = OpenStore(file_);
    // The values all differ and none equals the default of -1: index 0 stores 1, index 3 stores
    // 22. Two keys taken for one would therefore show up as a wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], int(i) * 7 + 1);
    prefs->Flush();
  }
  auto prefs = OpenStore(file_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(prefs->GetInt(keys[i], -1), int(i) * 7 + 1) << "key '" << keys[i] << "'";
  }
  // Had the key been cut at its nul byte, this shorter name would exist.
  EXPECT_FALSE(prefs->HasKey("nul"));
  EXPECT_THAT(Logged("warning"), IsEmpty());
  // The store is closed first, so that the raw connection below counts what is in the file. One
  // row per key shows that none were merged and no extra rows were left behind.
  prefs.reset();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), int(keys.size()));
  sqlite3_finalize(count);
  sqlite3_close(db);
}

// The defaults passed when reading, 5 and 5.0, are in neither list, so a lost value cannot pass
// for a stored one.
TEST_F(PreferencesTest, ExtremeValuesKeepTheirBits) {
  const std::vector<int> ints = {INT_MIN, INT_MAX, 0, -1};
  const std::vector<float> floats = {
      INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
      -0.0f, 0.1f, NAN,
  };
  {
    auto prefs = OpenStore(file_);
    for (std::size_t i = 0; i < ints.size(); ++i) prefs->SetInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) prefs->SetFloat("f" + std::to_string(i), floats[i]);
  }
  auto prefs = OpenStore(file_);
  for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(prefs->GetInt("i" + std::to_string(i), 5), ints[i]);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    float read = prefs->GetFloat("f" + std::to_string(i), 5.0f);
    // NaN is unequal to itself, so it is checked by kind alone. The others are compared by bits
    // because == treats -0.0 and 0.0 as equal, although their patterns are 0x80000000 and 0.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(read));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i])) << floats[i];
    }
  }
  EXPECT_THAT(Logged("warning"), IsEmpty());
}

// The child process stands for a game killed mid-run: whatever it flushed must
// be there afterwards, whatever it only wrote must not.
TEST_F(PreferencesTest, AKilledProcessKeepsWhatItFlushedAndNothingElse) {
  // Runs body in a forked copy of the test and requires that SIGKILL ended it. The child has its
  // own copy of the fixture's memory, so messages it logs never reach the parent's events_; the
  // check for errors at the end of the test covers the parent's opens.
  auto killedChild = [](const std::function<void()>& body) {
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      body();
      // Unlike exit, _exit runs no exit handlers and no destructors of the copied fixture, which
      // would delete the folder the parent still needs.
      _exit(99);  // only reached if body forgot to die
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  };

  killedChild([&] {
    auto prefs = Preferences::Open(file_, log_, nullptr);
    prefs->SetInt("Currency", 500);
    prefs->SetFloat("SFXVolume", -3.25f);
    prefs->Flush();
    // SIGKILL cannot be caught, so prefs is never destroyed and gets no flush on closing. Only the
    // explicit Flush above can have stored the values.
    raise(SIGKILL);
  });
  {
    auto prefs = OpenStore(file_);
    EXPECT_EQ(prefs->GetInt("Currency", 0), 500);
    EXPECT_EQ(prefs->GetFloat("SFXVolume", 0), -3.25f);
  }

  killedChild([&] {
    auto prefs = Preferences::Open(file_, log_, nullptr);
    prefs->SetInt("Currency", 900);
    prefs->SetInt("Level2_isLocked", 0);
    // No Flush came before this, so the parent must find 500 from the first child, not 900, and no
    // Level2_isLocked at all.
    raise(SIGKILL);
  });
  auto prefs = OpenStore(file_);
  EXPECT_EQ(prefs->GetInt("Currency", 0), 500);
  EXPECT_FALSE(prefs->HasKey("Level2_isLocked"));
  EXPECT_THAT(Logged("error"), IsEmpty());
}

// One way of damaging the store file. The name also becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores; fault is a piece of the error expected in
// the log.
struct BrokenCase {
  const char* name;
  // Puts the unusable thing in place of the store file.
  std::function<void(const fs::path&)> make;
  const char* fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenStoreTest : public PreferencesTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStoreTest, IsMovedAsideIntactAndAFreshStoreTakesOver) {
  GetParam().make(file_);
  // Read before the store is opened, to be compared with the moved file: moving aside must not
  // change a single byte, even where SQLite has already tried to open it.
  const std::string bytes = ReadBytes(file_);
  events_.Clear();

  auto prefs = OpenStore(file_);

  const fs::path moved = WithSuffix(file_, ".broken-1");
  auto errors = Logged("error");
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(file_.string()));
  EXPECT_THAT(errors[0], HasSubstr(GetParam().fault));
  EXPECT_THAT(errors[0], HasSubstr(moved.string()));
  ASSERT_TRUE(fs::exists(moved));
  EXPECT_EQ(ReadBytes(moved), bytes);

  ASSERT_TRUE(prefs->IsPersistent());
  EXPECT_FALSE(prefs->HasKey("k0"));
  prefs->SetInt("fresh", 1);
  // Closing stores the value, and the reopening that follows must find a usable file. The error
  // count of one below shows that the fresh store is not itself taken for a broken one.
  prefs.reset();
  EXPECT_EQ(OpenStore(file_)->GetInt("fresh", 0), 1);
  EXPECT_THAT(Logged("error"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenStoreTest,
    testing::Values(
        BrokenCase{"Garbage",
                   [](const fs::path& file) {
                     std::string junk;
                     // Twenty bytes a turn make 8000 in all, well beyond the length of SQLite's
                     // file header, but the file does not begin with the marker that header
                     // requires.
                     for (int i = 0; i < 400; ++i) junk += "no database here \x01\x7f ";
                     WriteBytes(file, junk);
                   },
                   "file is not a database"},
        BrokenCase{"Truncated",
                   [](const fs::path& file) {
                     EventBus bus;
                     Log log(bus);
                     auto prefs = Preferences::Open(file, log, nullptr);
                     // The forty dots make the rows long enough for 300 of them to fill several
                     // pages, so that halving the file takes away pages the database refers to.
                     for (int i = 0; i < 300; ++i) prefs->SetInt("k" + std::to_string(i) + std::string(40, '.'), i);
                     prefs.reset();
                     // Evaluated from left to right in whole numbers: a file of 28672 bytes gives
                     // 14336, then 3 pages, then 12288. Ending on a page boundary keeps this case
                     // apart from the one that tests a partial page.
                     fs::resize_file(file, fs::file_size(file) / 2 / 4096 * 4096);
                   },
                   "malformed"},
        BrokenCase{"ForeignSchema",
                   [](const fs::path& file) {
                     // This is a sound SQLite database, so it opens without complaint; its tables
                     // are what give it away as belonging to something else.
                     RunSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
                   },
                   "not a preferences store"},
        // SQLite takes a file shorter than a page for an empty database and a
        // short last page for zeros: 300 would read as 256.
        BrokenCase{"CutByItsLastByte",
                   [](const fs::path& file) {
                     EventBus bus;
                     Log log(bus);
                     Preferences::Open(file, log, nullptr)->SetInt("FreeCash", 300);
                     // 300 is 0x012C and is stored high byte first. The cut takes the 0x2C at the
                     // end of the page, and a zero read in its place leaves 0x0100, the 256
                     // mentioned above.
                     fs::resize_file(file, fs::file_size(file) - 1);
                   },
                   "not a whole number of 4096-byte pages"},
        BrokenCase{"OneByte", [](const fs::path& file) { WriteBytes(file, "x"); }, "1 byte, too short"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// The first free number is used, so the older .broken-1 is not overwritten. The WAL moves under
// the same number, giving prefs.db.broken-2-wal, which is the name SQLite looks for beside
// prefs.db.broken-2.
TEST_F(PreferencesTest, MovingAsideTakesTheSiblingsAndSparesEarlierBrokenFiles) {
  WriteBytes(WithSuffix(file_, ".broken-1"), "older");
  WriteBytes(file_, std::string(3000, '#'));
  WriteBytes(WithSuffix(file_, "-wal"), "wal bytes");

  auto prefs = OpenStore(file_);

  EXPECT_EQ(ReadBytes(WithSuffix(file_, ".broken-1")), "older");
  EXPECT_EQ(ReadBytes(WithSuffix(file_, ".broken-2")), std::string(3000, '#'));
  EXPECT_EQ(ReadBytes(WithSuffix(file_, ".broken-2-wal")), "wal bytes");
  EXPECT_TRUE(prefs->IsPersistent());
}

// A regular file stands where the store's folder should be, so the folder cannot be created by any
// user, root included. This makes the test independent of permissions.
TEST_F(PreferencesTest, FallsBackToMemoryWhenNoFileCanBeMade) {
  const fs::path blocker = dir_ / "blocker";
  WriteBytes(blocker, "x");
  const fs::path file = blocker / "prefs.db";

  auto prefs = OpenStore(file);

  auto errors = Logged("error");
  ASSERT_THAT(errors, SizeIs(1));
  // The quotes matter: the longer path of the store also contains the blocker's path, but only the
  // blocker itself is followed directly by a closing quote.
  EXPECT_THAT(errors[0], HasSubstr("'" + blocker.string() + "'"));
  EXPECT_FALSE(prefs->IsPersistent());
  EXPECT_EQ(prefs->File(), file);
  prefs->SetInt("Currency", 40);
  prefs->Flush();
  EXPECT_EQ(prefs->GetInt("Currency", 0), 40);
  EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST_F(PreferencesTest, AFailedFlushIsLoggedAndRetried) {
  auto prefs = OpenStore(file_);
  // Renaming the table from a second connection makes the open store's next write fail while
  // leaving the file sound, so the same store can succeed once the name is put back.
  RunSql(file_, "ALTER TABLE prefs RENAME TO hidden;");
  prefs->SetInt("Currency", 70);
  prefs->Flush();
  auto errors = Logged("error");
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(file_.string()));
  EXPECT_THAT(errors[0], HasSubstr("no such table"));

  RunSql(file_, "ALTER TABLE hidden RENAME TO prefs;");
  // Nothing was set since the failure, so this flush can only store the 70 that the failed one
  // kept pending.
  prefs->Flush();
  prefs.reset();
  EXPECT_EQ(OpenStore(file_)->GetInt("Currency", 0), 70);
  EXPECT_THAT(Logged("error"), SizeIs(1));
}

TEST_F(PreferencesTest, SetsAndFlushesAreReported) {
  auto prefs = OpenStore(file_);
  events_.Clear();
  prefs->SetInt("Currency", 5);
  prefs->SetFloat("MusicVolume", 0.5f);
  prefs->SetInt("Currency", 6);
  prefs->DeleteKey("MusicVolume");
  prefs->Flush();
  prefs->Flush();

  // Changes are counted by key, not by call: four calls touched two keys, hence 2. Deleting a key
  // sends no event of its own but does count as a change, and a flush with nothing to store is
  // still reported, with 0.
  const std::vector<Json> expected = {
      {{"type", "pref_set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 5}},
      {{"type", "pref_set"}, {"key", "MusicVolume"}, {"kind", "float"}, {"value", 0.5}},
      {{"type", "pref_set"}, {"key", "Currency"}, {"kind", "int"}, {"value", 6}},
      {{"type", "pref_flush"}, {"changes", 2}, {"stored", true}},
      {{"type", "pref_flush"}, {"changes", 0}, {"stored", true}},
  };
  EXPECT_EQ(events_.All(), expected);
}

// Runs body in a forked child, which may change limits and identity without
// touching this process, and returns what it reported along with every event
// it saw.
Json InChild(const std::function<void(EventBus&, Log&, Json&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {{"error", "pipe"}};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Json report = Json::object();
    {
      EventBus bus;
      Log log(bus);
      bus.Subscribe([&](const Json& event) { report["events"].push_back(event); });
      body(bus, log, report);
    }
    std::string text = report.dump();
    // A write to a pipe may take just part of the text, so the rest is sent in further turns.
    for (std::size_t done = 0; done < text.size();) {
      ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(3);
      done += std::size_t(n);
    }
    _exit(0);
  }
  // A reader sees the end of a pipe only when all its write ends are closed. If the parent kept
  // its own copy open, the loop below would never finish.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  // Reading comes before waitpid on purpose: a report larger than the pipe's buffer keeps the
  // child blocked in write until someone reads, and a parent already waiting for its exit would
  // wait for good.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Some tests kill the child deliberately and then look for the signal number given here; for
  // them this is the expected result, although it carries an error field.
  if (WIFSIGNALED(status)) return {{"error", "killed"}, {"signal", WTERMSIG(status)}};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"error", "failed"}, {"status", status}};
  // With exceptions turned off, unreadable text gives a discarded value instead of throwing.
  return Json::parse(text, nullptr, false);
}

// An empty level matches any event of the type. The level field is looked at only when one is
// asked for, so events that carry none, such as pref_flush, can be collected too.
std::vector<Json> OfType(const Json& events, std::string_view type, std::string_view level = "") {
  std::vector<Json> found;
  for (const Json& e : events) {
    if (e["type"] == type && (level.empty() || e["level"] == level)) found.push_back(e);
  }
  return found;
}

// Leaves two file handles free: the database and its WAL open, the WAL's index
// does not (and a sanitizer's runtime still finds one for its own reads).
void LeaveTwoFileHandles(const fs::path&) {
  // dup returns the lowest free number, which is given back at once. The limit bounds descriptor
  // numbers, not how many are open: if the lowest is 5, a limit of 7 leaves 5 and 6 to be handed
  // out.
  int lowest = dup(0);
  close(lowest);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = rlim_t(lowest + 2);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Works without privileges because the helpers that tighten a limit lower just the soft value and
// leave the hard one, up to which a process may raise it again.
void LiftSoftLimit(int resource) {
  rlimit limit{};
  getrlimit(resource, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(resource, &limit);
}

// No file may grow past one byte: a disk that is full for every write.
void FillTheDisk(const fs::path&) {
  // By default this signal ends a process that writes past the limit. Ignored, it lets the write
  // fail with an error that SQLite can report. The child's report is not affected, as the limit
  // does not apply to pipes.
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 1;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Permission bits bind root only after it gives up being root.
constexpr uid_t kNobody = 65534;
// Called in the parent while it still has the right to change owners, so that the child owns the
// folder and the file once it has become that user. Does nothing unless the tests run as root.
void HandOver(const fs::path& file) {
  if (geteuid() != 0) return;
  (void)chown(file.parent_path().c_str(), kNobody, kNobody);
  (void)chown(file.c_str(), kNobody, kNobody);
}
// The group has to go first, since a process that has given up root may no longer change it. The
// step cannot be undone, which is why it is taken in the forked child.
void BecomeOwner(const fs::path&) {
  if (geteuid() != 0) return;
  (void)setgid(kNobody);
  (void)setuid(kNobody);
}
// The switch out of WAL mode is recorded in the database file, so a connection opened later finds
// it in force.
void RollbackMode(const fs::path& file) { RunSql(file, "PRAGMA journal_mode = DELETE;"); }

// SQLite locks between connections of one process as between processes.
sqlite3* blocker = nullptr;
void LockElsewhere(const fs::path& file) {
  sqlite3_open(file.c_str(), &blocker);
  // In exclusive locking mode a connection keeps its file locks after COMMIT, until it closes. The
  // store therefore stays locked with no transaction left open, and Unlock ends that by closing
  // the connection.
  sqlite3_exec(blocker, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
}
void Unlock(const fs::path&) { sqlite3_close(blocker); }

enum class Odd { Fifo, Folder, Device, Link };
// Puts something that is no file in a neighbour's place.
std::function<void(const fs::path&)> MakeNeighbour(const char* suffix, Odd odd) {
  return [suffix, odd](const fs::path& file) {
    const fs::path p = WithSuffix(file, suffix);
    // The store may have left a real file of this name, and neither mkfifo nor create_symlink
    // replaces an existing entry. Removing a name that does not exist is no error.
    fs::remove(p);
    switch (odd) {
      case Odd::Fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); break;
      // The entry inside keeps the folder from being deleted as an empty one, so it takes the
      // remove_all in RemoveNeighbour to clear it.
      case Odd::Folder: fs::create_directories(p / "inside"); break;
      case Odd::Device: fs::create_symlink("/dev/null", p); break;
      // The link leads to the store itself, a regular file, yet the case for .lock expects the
      // link to be refused as such. For the -wal that links to /dev/null, the expected fault names
      // the device it leads to.
      case Odd::Link: fs::create_symlink(file.filename(), p); break;
    }
  };
}
std::function<void(const fs::path&)> RemoveNeighbour(const char* suffix) {
  return [suffix](const fs::path& file) { fs::remove_all(WithSuffix(file, suffix)); };
}

// One way of putting the store out of reach for a while. The test runs prepare in its own process,
// then spoil in the child before opening the store, and heal between the two flushes; after heal
// the same open store must be able to write.
struct KeptCase {
  const char* name;
  // In this process, before the child starts.
  std::function<void(const fs::path&)> prepare;
  // In the child: makes the file unusable without harming it, then usable again.
  std::function<void(const fs::path&)> spoil;
  std::function<void(const fs::path&)> heal;
  const char* fault;
  // False when no store is in the way: there are no values to read meanwhile.
  bool holdsValues = true;
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptStoreTest : public PreferencesTest, public testing::WithParamInterface<KeptCase> {};

// The player's file holds cash 300 and a bought boat; the run unlocks a level
// while the file is out of reach and earns cash after it comes back.
TEST_P(KeptStoreTest, StaysInPlaceAndGetsWhatTheRunChangedOnceUsable) {
  {
    auto prefs = OpenStore(file_);
    prefs->SetInt("FreeCash", 300);
    prefs->SetInt("Boat2_isLocked", 0);
  }
  // The store above is closed by now, so prepare may change its journal mode, replace it or alter
  // its permissions without another connection in the way. Cases that need nothing beforehand pass
  // null.
  if (GetParam().prepare) GetParam().prepare(file_);
  // Follows prepare, which may have put something new at this path that also has to change owner.
  HandOver(file_);

  Json report = InChild([&](EventBus& bus, Log& log, Json& out) {
    GetParam().spoil(file_);
    auto prefs = Preferences::Open(file_, log, &bus);
    out["persistent"] = prefs->IsPersistent();
    // Read while the store is still unusable. The cases that keep a store in place must see the
    // 300 from the file; where a folder or FIFO took its place, the default of -1 is right.
    out["cash"] = prefs->GetInt("FreeCash", -1);
    prefs->SetInt("Level2_isLocked", 0);
    prefs->Flush();
    GetParam().heal(file_);
    // The first flush could not store Level2_isLocked, so it is still pending and this adds a
    // second key. The next flush therefore reports 2 changes, against 1 for the one that failed.
    prefs->SetInt("FreeCash", 400);
    prefs->Flush();
  });
  // A child that fails before heal leaves the folder without write permission, and the fixture
  // could then not delete what is in it. This has to come before the ASSERT below, which may end
  // the test.
  fs::permissions(dir_, fs::perms::owner_all);

  ASSERT_FALSE(report.contains("error")) << report.dump();
  const Json& events = report["events"];
  EXPECT_FALSE(report["persistent"]);
  EXPECT_EQ(report["cash"], GetParam().holdsValues ? 300 : -1) << "the run sees the player's values meanwhile";

  auto errors = OfType(events, "log", "error");
  ASSERT_THAT(errors, SizeIs(1)) << events.dump(1);
  const std::string error = errors[0]["text"];
  EXPECT_THAT(error, HasSubstr("'" + file_.string() + "'"));
  EXPECT_THAT(error, HasSubstr(GetParam().fault));
  EXPECT_THAT(error, HasSubstr("stays as it is"));

  auto flushes = OfType(events, "pref_flush");
  const std::vector<Json> expected = {
      {{"type", "pref_flush"}, {"changes", 1}, {"stored", false}},
      {{"type", "pref_flush"}, {"changes", 2}, {"stored", true}},
  };
  EXPECT_EQ(flushes, expected);
  auto warnings = OfType(events, "log", "warning");
  ASSERT_THAT(warnings, SizeIs(1)) << events.dump(1);
  EXPECT_THAT(warnings[0]["text"].get<std::string>(), HasSubstr("1 changes in memory, not on disk"));

  // The file was merely out of reach, not damaged, so no copy may have been moved aside.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_THAT(entry.path().filename().string(), testing::Not(HasSubstr("broken")));
  }
  auto prefs = OpenStore(file_);
  EXPECT_EQ(prefs->GetInt("FreeCash", -1), 400);
  EXPECT_EQ(prefs->GetInt("Level2_isLocked", 1), 0);
  // Boat2_isLocked was set before the fault and never touched by the child. A 0 shows that the
  // original store was written into rather than replaced; where the store had been removed
  // beforehand, the default of 1 comes back.
  EXPECT_EQ(prefs->GetInt("Boat2_isLocked", 1), GetParam().holdsValues ? 0 : 1);
  EXPECT_THAT(Logged("error"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KeptStoreTest,
    testing::Values(
        KeptCase{"TooFewFileHandles", nullptr, LeaveTwoFileHandles,
                 [](const fs::path&) { LiftSoftLimit(RLIMIT_NOFILE); }, "unable to open"},
        KeptCase{"FullDisk", nullptr, FillTheDisk, [](const fs::path&) { LiftSoftLimit(RLIMIT_FSIZE); },
                 "disk I/O error"},
        KeptCase{"ReadOnlyFileInRollbackMode",
                 [](const fs::path& file) {
                   // Must come before the write permission goes, since changing the mode writes to
                   // the file.
                   RollbackMode(file);
                   fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                 },
                 BecomeOwner,
                 [](const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); },
                 "the file is read-only"},
        KeptCase{"ReadOnlyFolderInRollbackMode",
                 [](const fs::path& file) {
                   RollbackMode(file);
                   // The database can still be opened through a folder that allows reading and
                   // entering, but in rollback mode a write needs a new journal file beside it,
                   // which the folder now refuses.
                   fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
                 },
                 BecomeOwner,
                 [](const fs::path& file) {
                   fs::permissions(file.parent_path(), fs::perms::owner_write, fs::perm_options::add);
                 },
                 "attempt to write a readonly database"},
        KeptCase{"LockedByAnotherConnection", nullptr, LockElsewhere, Unlock,
                 "database is locked"},
        KeptCase{"DirectoryInTheWay",
                 [](const fs::path& file) {
                   fs::remove(file);
                   fs::create_directories(file / "inside");
                 },
                 [](const fs::path&) {}, [](const fs::path& file) { fs::remove_all(file); },
                 "not a regular file", false},
        // Opening a FIFO for reading would wait for a writer for good.
        KeptCase{"FifoInTheWay",
                 [](const fs::path& file) {
                   fs::remove(file);
                   ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                 },
                 [](const fs::path&) {}, [](const fs::path& file) { fs::remove(file); },
                 "not a regular file", false},
        // SQLite opens a leftover journal with a blocking open; a FIFO there
        // would hold the game inside its first statement.
        KeptCase{"FifoJournal", nullptr, MakeNeighbour("-journal", Odd::Fifo), RemoveNeighbour("-journal"),
                 "-journal' beside it is a FIFO, not a regular file"},
        KeptCase{"FolderJournal", nullptr, MakeNeighbour("-journal", Odd::Folder), RemoveNeighbour("-journal"),
                 "-journal' beside it is a folder, not a regular file"},
        KeptCase{"FifoWal", nullptr, MakeNeighbour("-wal", Odd::Fifo), RemoveNeighbour("-wal"),
                 "-wal' beside it is a FIFO, not a regular file"},
        KeptCase{"DeviceWal", nullptr, MakeNeighbour("-wal", Odd::Device), RemoveNeighbour("-wal"),
                 "-wal' beside it is a device, not a regular file"},
        KeptCase{"FifoShm", nullptr, MakeNeighbour("-shm", Odd::Fifo), RemoveNeighbour("-shm"),
                 "-shm' beside it is a FIFO, not a regular file"},
        // No lock is no guard against a second game storing over this one.
        KeptCase{"FolderLock", nullptr, MakeNeighbour(".lock", Odd::Folder), RemoveNeighbour(".lock"),
                 ".lock' beside it is a folder, not a regular file"},
        KeptCase{"FifoLock", nullptr, MakeNeighbour(".lock", Odd::Fifo), RemoveNeighbour(".lock"),
                 ".lock' beside it is a FIFO, not a regular file"},
        KeptCase{"LinkLock", nullptr, MakeNeighbour(".lock", Odd::Link), RemoveNeighbour(".lock"),
                 ".lock' beside it is a symbolic link, not a regular file"}),
    [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

struct VanishCase {
  const char* name;
  std::function<void(const fs::path&)> vanish;
  std::string why;
  // What the key Other must read as at the end: 1 where the replacing file brought it along, 0,
  // the default, where a new store was made.
  int replacementKey = 0;
};

void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class VanishedStoreTest : public PreferencesTest, public testing::WithParamInterface<VanishCase> {};

// The store's file, or its folder, goes while the game runs: the next flush
// with changes says so and reports them not stored, and the one after writes
// a new store with everything the run holds, acknowledged before or not.
TEST_P(VanishedStoreTest, IsNoticedAtTheNextFlushAndANewStoreGetsEveryValue) {
  // The store gets a folder one level below the fixture's, so that a case can remove or rename the
  // whole folder while dir_ stays for the clean-up.
  const fs::path folder = dir_ / "data";
  const fs::path file = folder / "prefs.sqlite3";
  auto prefs = OpenStore(file);
  prefs->SetInt("FreeCash", 300);
  prefs->SetInt("Boat2_isLocked", 0);
  // Marks both values as stored, which makes the later count meaningful: they have to be written
  // again although they were no longer pending.
  prefs->Flush();
  GetParam().vanish(file);
  events_.Clear();

  prefs->SetInt("FreeCash", 400);
  prefs->Flush();
  prefs->SetInt("Level2_isLocked", 0);
  prefs->Flush();

  // The first flush covers just the changed FreeCash and fails. The second has one new key,
  // Level2_isLocked, but reports 3 because it writes everything the run holds: FreeCash,
  // Boat2_isLocked and Level2_isLocked.
  const std::vector<Json> expected = {
      {{"type", "pref_flush"}, {"changes", 1}, {"stored", false}},
      {{"type", "pref_flush"}, {"changes", 3}, {"stored", true}},
  };
  EXPECT_EQ(Events("pref_flush"), expected);
  auto errors = Logged("error");
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr("'" + file.string() + "' is no longer the store this run opened (" +
                                   GetParam().why + ")"));
  prefs.reset();
  auto reopened = OpenStore(file);
  EXPECT_EQ(reopened->GetInt("FreeCash", -1), 400);
  EXPECT_EQ(reopened->GetInt("Boat2_isLocked", 1), 0) << "acknowledged before the file went";
  EXPECT_EQ(reopened->GetInt("Level2_isLocked", 1), 0);
  EXPECT_EQ(reopened->GetInt("Other", 0), GetParam().replacementKey)
      << "a replacement keeps the keys the run never had, and the run's own WAL is not replayed into it";
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_THAT(entry.path().filename().string(), testing::Not(HasSubstr("broken-"))) << "nothing damaged";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, VanishedStoreTest,
    testing::Values(
        VanishCase{"FolderRemoved", [](const fs::path& file) { fs::remove_all(file.parent_path()); },
                   "it was removed, or its folder was, while the game ran"},
        VanishCase{"FolderMovedAway",
                   [](const fs::path& file) {
                     fs::rename(file.parent_path(), file.parent_path().parent_path() / "elsewhere");
                   },
                   "it was removed, or its folder was, while the game ran"},
        // The -wal and -shm the run's connection had open stay behind without
        // their database; replayed into a new one they would make a half store.
        VanishCase{"FileAloneDeleted", [](const fs::path& file) { fs::remove(file); },
                   "it was removed, or its folder was, while the game ran"},
        VanishCase{"FileReplaced",
                   [](const fs::path& file) {
                     // The replacement is built in the same folder and renamed over the store, so
                     // there is no moment at which the path is empty. This sets the case apart
                     // from those where the file is removed.
                     const fs::path other = file.parent_path() / "other.sqlite3";
                     {
                       EventBus bus;
                       Log log(bus);
                       // The temporary store closes at the end of this statement, so its value is
                       // in the file before that file is renamed.
                       Preferences::Open(other, log, nullptr)->SetInt("Other", 1);
                     }
                     // Only the database is renamed, so a lock file left beside it would remain
                     // under the old name.
                     fs::remove(WithSuffix(other, ".lock"));
                     fs::rename(other, file);
                   },
                   "it was replaced by another file while the game ran", 1}),
    [](const testing::TestParamInfo<VanishCase>& info) { return info.param.name; });

// A second instance on the same store reads what the first stored and stores
// nothing of its own, so the first's totals are never overwritten; the first
// goes on storing.
TEST_F(PreferencesTest, ASecondInstanceStoresNothingAndTheFirstGoesOn) {
  auto first = OpenStore(file_);
  first->SetInt("FreeCash", 300);
  first->Flush();

  // The second instance reports to a bus of its own; on the fixture's bus its flushes and errors
  // could not be told from the first one's.
  EventBus bus;
  Log log(bus);
  testing_support::EventRecorder seen;
  seen.Listen(bus);
  auto second = Preferences::Open(file_, log, &bus);
  EXPECT_EQ(second->GetInt("FreeCash", -1), 300);
  second->SetInt("FreeCash", 900);
  second->Flush();
  // Comes after the second instance's attempt to store 900, so finding 350 at the end proves that
  // the first could still write and that nothing wrote over it.
  first->SetInt("FreeCash", 350);
  first->Flush();
  second->SetInt("Level9_isLocked", 0);
  // Closing flushes as well, which accounts for the second expected event: FreeCash and
  // Level9_isLocked are both pending, so it reports 2 changes, again not stored. The single error
  // shows that the situation is logged once, not at each flush.
  second.reset();

  const std::vector<Json> expected = {
      {{"type", "pref_flush"}, {"changes", 1}, {"stored", false}},
      {{"type", "pref_flush"}, {"changes", 2}, {"stored", false}},
  };
  EXPECT_EQ(seen.Of("pref_flush"), expected);
  std::vector<std::string> errors;
  for (const Json& e : seen.Of("log"))
    if (e["level"] == "error") errors.push_back(e["text"]);
  EXPECT_THAT(errors, testing::ElementsAre("Preferences: another instance of the game is using '" + file_.string() +
                                           "'; this one reads what it has stored, keeps its own changes in memory "
                                           "and stores nothing"));
  first.reset();
  auto reopened = OpenStore(file_);
  EXPECT_EQ(reopened->GetInt("FreeCash", -1), 350);
  EXPECT_FALSE(reopened->HasKey("Level9_isLocked"));
}

// The file alone is an older state while the WAL holds frames; the defaults
// are better than a balance gone back in time.
TEST_F(PreferencesTest, AFileThatCannotBeOpenedIsNotReadWithoutItsWal) {
  // This store closes normally, which brings 200 into the database file itself. The child then
  // flushes 300 and is killed, so that newer value is found only in the WAL.
  OpenStore(file_)->SetInt("FreeCash", 200);
  Json killed = InChild([&](EventBus&, Log& log, Json&) {
    auto prefs = Preferences::Open(file_, log, nullptr);
    prefs->SetInt("FreeCash", 300);
    prefs->Flush();
    raise(SIGKILL);
  });
  ASSERT_EQ(killed["signal"], SIGKILL);
  ASSERT_GT(fs::file_size(WithSuffix(file_, "-wal")), 0u);

  Json report = InChild([&](EventBus& bus, Log& log, Json& out) {
    LeaveTwoFileHandles(file_);
    out["cash"] = Preferences::Open(file_, log, &bus)->GetInt("FreeCash", -1);
    LiftSoftLimit(RLIMIT_NOFILE);
  });
  // The three possible answers can be told apart: 300 would need the WAL, 200 would come from the
  // database file alone, and -1 is the default that is wanted here. The open that follows, without
  // the limit, still finds 300.
  EXPECT_EQ(report["cash"], -1);
  EXPECT_EQ(OpenStore(file_)->GetInt("FreeCash", -1), 300);
}

TEST_F(PreferencesTest, ALockHeldElsewhereCostsAFlushMillisecondsAndItsChangesWait) {
  auto prefs = OpenStore(file_);
  prefs->SetInt("FreeCash", 300);
  prefs->Flush();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Takes the write lock and holds it, as the transaction stays open. The deletion is there to be
  // rolled back, so the stored rows are untouched in the end.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; DELETE FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);
  events_.Clear();

  for (int cash : {400, 500}) {
    prefs->SetInt("FreeCash", cash);
    // Turns 400 into Level4_isLocked and 500 into Level5_isLocked. The first flush thus has 2
    // pending keys and the second 3, since FreeCash is changed again but counts once.
    prefs->SetInt("Level" + std::to_string(cash / 100) + "_isLocked", 0);
    auto start = std::chrono::steady_clock::now();
    prefs->Flush();
    // The limit is far below what a wait for the lock to be released would take, as it is held
    // until after the loop; a flush has to give up quickly and keep its changes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // With the lock gone and nothing newly set, this stores the 3 keys left over from both failed
  // flushes.
  prefs->Flush();

  const std::vector<Json> expected = {
      {{"type", "pref_flush"}, {"changes", 2}, {"stored", false}},
      {{"type", "pref_flush"}, {"changes", 3}, {"stored", false}},
      {{"type", "pref_flush"}, {"changes", 3}, {"stored", true}},
  };
  EXPECT_EQ(Events("pref_flush"), expected);
  auto errors = Logged("error");
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_THAT(errors[0], HasSubstr("database is locked"));
  prefs.reset();
  prefs = OpenStore(file_);
  EXPECT_EQ(prefs->GetInt("FreeCash", 0), 500);
  EXPECT_EQ(prefs->GetInt("Level4_isLocked", 1), 0);
  EXPECT_EQ(prefs->GetInt("Level5_isLocked", 1), 0);
}

// A kill between two flushes leaves the second one's frames in the WAL; one
// cut inside its last frame is what SQLite's recovery exists for.
TEST_F(PreferencesTest, AWalCutInsideAFrameIsRecoveredNotMovedAside) {
  Json report = InChild([&](EventBus&, Log& log, Json&) {
    auto prefs = Preferences::Open(file_, log, nullptr);
    prefs->SetInt("FreeCash", 300);
    prefs->Flush();
    prefs->SetInt("FreeCash", 400);
    prefs->Flush();
    // Ends the child before closing could copy the WAL into the database file, so both commits are
    // still in the log.
    raise(SIGKILL);
  });
  ASSERT_EQ(report["signal"], SIGKILL);
  const fs::path wal = WithSuffix(file_, "-wal");
  ASSERT_GT(fs::file_size(wal), 4096u);
  // Removes the end of the last frame, which belongs to the second commit. Recovery accepts the
  // log up to its last complete commit, so 300 is expected below and not 400.
  fs::resize_file(wal, fs::file_size(wal) - 100);

  auto prefs = OpenStore(file_);
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_EQ(prefs->GetInt("FreeCash", 0), 300);
  EXPECT_THAT(Logged("error"), IsEmpty());
  EXPECT_THAT(Logged("warning"), IsEmpty());
  EXPECT_FALSE(fs::exists(WithSuffix(file_, ".broken-1")));
}

// Neither kind is converted into the other: a float 300.0 read as an int gives the default of 0.
// The loop makes four mismatched reads of two keys, and two warnings show that each key is
// reported once.
TEST_F(PreferencesTest, AValueReadAsTheOtherKindIsWarnedAboutOnceAndReadsAsAbsent) {
  {
    auto prefs = OpenStore(file_);
    prefs->SetFloat("FreeCash", 300.0f);
    prefs->SetInt("_bgMusicVolume", -20);
  }
  auto prefs = OpenStore(file_);
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(prefs->GetInt("FreeCash", 0), 0);
    EXPECT_EQ(prefs->GetFloat("_bgMusicVolume", 0.5f), 0.5f);
  }
  auto warnings = Logged("warning");
  ASSERT_THAT(warnings, SizeIs(2));
  EXPECT_THAT(warnings[0], HasSubstr("'" + file_.string() + "' holds a float under key 'FreeCash' where an int is read"));
  EXPECT_THAT(warnings[1], HasSubstr("holds an int under key '_bgMusicVolume' where a float is read"));
  EXPECT_THAT(warnings[1], HasSubstr("reads as absent"));
}

}  // namespace
}  // namespace engine
