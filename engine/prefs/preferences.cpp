#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

static_assert(sizeof(int) == 4 && std::numeric_limits<float>::is_iec559,
              "the store promises 32-bit ints and IEEE floats");

namespace {

constexpr int kApplicationId = 0x52425046;  // "RBPF"
constexpr int kSchemaVersion = 1;
// A flush runs inside a frame: a lock held elsewhere may cost it this much
// before its changes wait for the next flush instead.
constexpr int kFrameLockWaitMs = 4;
// The last flush, at quit, has no frame to hold up.
constexpr int kLastFlushLockWaitMs = 1000;

std::string CreateSchemaSql() {
  // Two starts may both find the file fresh; the second one's creation then
  // finds the table made and changes nothing.
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS prefs("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
         "  value"
         ") WITHOUT ROWID;"
         "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
         "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
         "COMMIT;";
}

// A sibling SQLite keeps beside a database: "<name>-wal" and so on.
fs::path Sibling(const fs::path& file, const char* suffix) {
  fs::path p = file;
  p += suffix;
  return p;
}
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
constexpr const char* kLockSuffix = ".lock";

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path FolderOf(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Why the file cannot be used, and whether that is the file's own fault (then,
// and only then, it is moved aside).
struct Failure {
  std::string text;
  bool damaged = false;
};

Failure Damage(std::string text) { return {std::move(text), true}; }

std::string Bytes(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// SQLite reads a file shorter than a page as an empty database and a short last
// page as zeros, so a cut file passes its own checks with changed values; the
// size must be whole pages of the size the header declares. The WAL is left to
// SQLite: a frame cut short there is ordinary crash recovery.
std::optional<Failure> InspectFile(const fs::path& file) {
  // Without O_NONBLOCK a FIFO in the file's place would hold the game here for good.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return Failure{std::strerror(errno)};
  }
  struct stat info {};
  unsigned char header[100] = {};
  ssize_t got = -1;
  int readError = 0;
  bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && info.st_size > 0) {
    got = pread(fd, header, sizeof header, 0);
    readError = errno;
  }
  ::close(fd);
  if (!regular) return Failure{"not a regular file"};
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size == 0) return std::nullopt;
  if (got < 0) return Failure{std::strerror(readError)};
  if (size < sizeof header) return Damage(Bytes(size) + ", too short for a database");
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return Damage("file is not a database");
  unsigned pageSize = unsigned(header[16]) << 8 | header[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
    return Damage("file is not a database (page size " + std::to_string(pageSize) + ")");
  }
  if (size % pageSize != 0) {
    return Damage(Bytes(size) + ", not a whole number of " + std::to_string(pageSize) +
                  "-byte pages");
  }
  return std::nullopt;
}

// Reading the file alone, without the WAL and its shared-memory index, needs one
// file handle and writes nothing; right only while no WAL or journal holds any.
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += char(c);
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return uri + "?immutable=1";
}

bool HoldsFrames(const fs::path& sibling) {
  std::error_code ec;
  auto size = fs::file_size(sibling, ec);
  return !ec && size > 0;
}

enum class Access { ReadWrite, ReadOnly, Immutable };

// SQLite opens its neighbours by name, a leftover rollback journal with a
// plain blocking open: a FIFO there holds the game for good inside a statement,
// a device or a folder fails deep inside one. Each is checked as the store is,
// before the library sees the folder. The lock is opened without following a
// link, so a link there is no lock either.
std::optional<std::string> OddNeighbour(const fs::path& file, bool withLock = true) {
  std::vector<std::string> suffixes(std::begin(kSiblings), std::end(kSiblings));
  if (withLock) suffixes.emplace_back(kLockSuffix);
  for (const std::string& suffix : suffixes) {
    const fs::path p = Sibling(file, suffix.c_str());
    struct stat info {};
    const bool isLock = suffix == kLockSuffix;
    if ((isLock ? ::lstat(p.c_str(), &info) : ::stat(p.c_str(), &info)) != 0) {
      if (errno == ENOENT) continue;
      return Quoted(p) + " beside it cannot be examined (" + std::strerror(errno) + ")";
    }
    if (!S_ISREG(info.st_mode)) return Quoted(p) + " beside it is " + KindOf(info.st_mode) + ", not a regular file";
  }
  return std::nullopt;
}

// What a path names right now: its device and inode, or nothing.
std::optional<std::pair<dev_t, ino_t>> IdentityOf(const fs::path& p) {
  struct stat info {};
  if (::stat(p.c_str(), &info) != 0) return std::nullopt;
  return std::make_pair(info.st_dev, info.st_ino);
}

}  // namespace

struct Preferences::Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  // False where the file system cannot share memory for the WAL index.
  bool wal = true;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_close(db);
  }

  // Only these codes blame the file; the rest (no handle, full disk, read-only,
  // locked, I/O) are the machine's state at the moment.
  Failure Fail() {
    int code = sqlite3_errcode(db) & 0xff;
    return {sqlite3_errmsg(db), code == SQLITE_NOTADB || code == SQLITE_CORRUPT};
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Whether SQLite itself finds its file unlinked or renamed.
  bool HasMoved() {
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
  }

  // For a store whose file no longer sits at its path: the last connection's
  // close would checkpoint and then delete "<path>-wal" and "<path>-shm" by
  // name, which by now may be another store's. Closed without a checkpoint,
  // it leaves the path alone.
  void LeavePathAlone() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  // Runs a statement that yields one row and returns its first column as text.
  std::optional<std::string> QueryText(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      result = text ? text : "";
    }
    sqlite3_finalize(stmt);
    return result;
  }

  // Validates the file before anything is written to it, so a file that turns
  // out not to be ours is moved aside exactly as it was found. A read-only open
  // only reads the values, for a run that cannot write the file.
  std::optional<Failure> Open(const fs::path& file, Access access, std::vector<std::pair<std::string, Value>>& rows,
                              std::vector<std::string>& skipped) {
    const bool readOnly = access != Access::ReadWrite;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (access == Access::Immutable) {
      flags |= SQLITE_OPEN_URI;
      name = ImmutableUri(file);
    }
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      if (!db) return Failure{"out of memory"};
      return Failure{Fail().text};
    }
    // Closing checkpoints the WAL into the file by default; for a file we may
    // reject, the WAL must stay as it is.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kFrameLockWaitMs);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return Failure{"the file is read-only"};
    // SQLite opens "-wal" and "-shm" by name, later, beside whatever the path
    // names then: a folder swapped under an open in progress would pair this
    // file with another store's WAL. Checked before each step that opens or
    // writes them, the window is a system call wide.
    if (HasMoved()) return Failure{"it was moved or replaced while it was being opened"};

    auto check = QueryText("PRAGMA quick_check");
    if (!check) return Fail();
    if (*check != "ok") return Damage("damaged (" + *check + ")");

    auto objects = QueryText("SELECT count(*) FROM sqlite_master");
    auto appId = QueryText("PRAGMA application_id");
    auto version = QueryText("PRAGMA user_version");
    if (!objects || !appId || !version) return Fail();
    bool fresh = *objects == "0";
    if (!fresh && *appId != std::to_string(kApplicationId)) {
      return Damage("not a preferences store (application id " + *appId + ", " + *objects + " schema objects)");
    }
    if (!fresh && *version != std::to_string(kSchemaVersion)) {
      return Damage("unsupported preferences store version " + *version);
    }
    if (readOnly && fresh) return std::nullopt;

    if (!readOnly) {
      if (HasMoved()) return Failure{"it was moved or replaced while it was being opened"};
      auto mode = QueryText("PRAGMA journal_mode = WAL");
      if (!mode) return Fail();
      if (!Exec("PRAGMA synchronous = FULL")) return Fail();
      wal = *mode == "wal";
      if (HasMoved()) return Failure{"it was moved or replaced while it was being opened"};
      if (fresh && !Exec(CreateSchemaSql().c_str())) {
        Failure fault = Fail();
        Exec("ROLLBACK");
        return fault;
      }
    }

    auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
      return sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT key, kind, value FROM prefs", &select) ||
        (!readOnly &&
         (!prepare("INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   &upsert) ||
          !prepare("DELETE FROM prefs WHERE key = ?1", &erase)))) {
      Failure fault = Fail();
      if ((sqlite3_errcode(db) & 0xff) == SQLITE_ERROR) return Damage("unexpected table layout (" + fault.text + ")");
      return fault;
    }

    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
      std::string key(keyText ? keyText : "", std::size_t(sqlite3_column_bytes(select, 0)));
      const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
      std::string_view kind = kindText ? kindText : "";
      int type = sqlite3_column_type(select, 2);
      if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(select, 2);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          rows.emplace_back(std::move(key), int(v));
          continue;
        }
      } else if (kind == "float" && type == SQLITE_NULL) {
        rows.emplace_back(std::move(key), std::numeric_limits<float>::quiet_NaN());
        continue;
      } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        double v = sqlite3_column_double(select, 2);
        if (!std::isfinite(v) || std::fabs(v) <= double(std::numeric_limits<float>::max())) {
          rows.emplace_back(std::move(key), float(v));
          continue;
        }
      }
      skipped.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) return Fail();
    sqlite3_finalize(select);
    select = nullptr;

    if (!readOnly) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
  }

  std::optional<std::string> Write(const std::map<std::string, std::optional<Value>, std::less<>>& changes,
                                   int lockWaitMs) {
    sqlite3_busy_timeout(db, lockWaitMs);
    if (!Exec("BEGIN IMMEDIATE")) return Fail().text;
    for (const auto& [key, value] : changes) {
      sqlite3_stmt* stmt = value ? upsert : erase;
      sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (value) {
        if (const int* i = std::get_if<int>(&*value)) {
          sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
          sqlite3_bind_int(stmt, 3, *i);
        } else {
          float f = std::get<float>(*value);
          sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
          // SQLite turns a NaN into NULL anyway; saying so keeps it explicit.
          if (std::isnan(f)) {
            sqlite3_bind_null(stmt, 3);
          } else {
            sqlite3_bind_double(stmt, 3, double(f));
          }
        }
      }
      int rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      if (rc != SQLITE_DONE) {
        std::string fault = Fail().text;
        Exec("ROLLBACK");
        return fault;
      }
    }
    if (!Exec("COMMIT")) {
      std::string fault = Fail().text;
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      return fault;
    }
    return std::nullopt;
  }
};

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file, Log& log, EventBus* events) {
  std::unique_ptr<Preferences> prefs(new Preferences(file, log, events));
  if (auto why = prefs->Attach()) prefs->KeepInMemory(*why);
  return prefs;
}

std::optional<std::string> Preferences::HoldLock() {
  const fs::path lockPath = Sibling(file_, kLockSuffix);
  auto wanted = IdentityOf(lockPath);
  for (int held : lockFds_) {
    struct stat info {};
    if (wanted && ::fstat(held, &info) == 0 && info.st_dev == wanted->first && info.st_ino == wanted->second)
      return std::nullopt;
  }
  // Non-blocking, and no link followed: whatever sits at the path cannot hold the game up.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return Quoted(lockPath) + " beside it is " + KindOf(info.st_mode) + ", not a regular file, so no lock keeps a second instance off";
  }
  if (fd < 0) {
    // Something in the way that is no file: without a lock a second game would
    // store over this one's totals.
    if (errno == EISDIR || errno == ELOOP || errno == ENXIO || errno == EOPNOTSUPP) {
      struct stat seen {};
      const char* kind = ::lstat(lockPath.c_str(), &seen) == 0 ? KindOf(seen.st_mode) : "not a regular file";
      return Quoted(lockPath) + " beside it is " + kind + ", not a regular file, so no lock keeps a second instance off";
    }
    // Where no lock file can be made (a read-only folder, say) the store's own
    // checks decide what can be done with the file.
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) return std::nullopt;
    otherInstance_ = true;
    return "another instance of the game is using it";
  }
  // Earlier locks stay held: a folder moved away and back must not find its
  // store free for another instance meanwhile.
  lockFds_.push_back(fd);
  return std::nullopt;
}

std::optional<std::string> Preferences::Moved() const {
  auto now = IdentityOf(file_);
  if (!now) return "it was removed, or its folder was, while the game ran";
  if (!fileId_ || now->first != fileId_->first || now->second != fileId_->second || store_->HasMoved())
    return "it was replaced by another file while the game ran";
  return std::nullopt;
}

Preferences::Preferences(fs::path file, Log& log, EventBus* events)
    : file_(std::move(file)), log_(log), events_(events) {}

Preferences::~Preferences() {
  if (!pending_.empty()) Flush(kLastFlushLockWaitMs);
  store_.reset();
  for (int fd : lockFds_) ::close(fd);
}

namespace {

// Picks the first "<name>.<tag>-<N>" that is free together with its siblings.
fs::path AsideName(const fs::path& file, const char* tag) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += "." + std::string(tag) + "-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kSiblings) taken = taken || Exists(Sibling(candidate, suffix));
    if (!taken) return candidate;
  }
}

}  // namespace

std::optional<std::string> Preferences::Attach() {
  const fs::path folder = FolderOf(file_);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create folder " + Quoted(folder) + ": " + ec.message();
  if (auto fault = MoveOrphansAside()) return fault;
  Rows rows;
  std::vector<std::string> skipped;
  std::unique_ptr<Store> store;
  if (auto fault = OpenOrRenew(store, rows, skipped)) return fault;

  if (!store->wal) {
    log_.Warning("Preferences: " + Quoted(file_) + " cannot use WAL mode; flushes stay durable but slower");
  }
  for (const std::string& key : skipped) {
    log_.Warning("Preferences: " + Quoted(file_) + " holds an unreadable value under key '" + key +
                 "'; it reads as absent");
  }
  // Taken once the file is known to be usable, so that a run short of file
  // handles still gets to read the player's values first.
  if (auto refused = HoldLock()) {
    store->LeavePathAlone();
    return refused;
  }
  // What the path names now, and the WAL and index beside it, to tell them
  // later from a replacement's own. Taken before SQLite is asked whether its
  // file is still the one at the path: a swap in between would otherwise have
  // the replacement's files taken for this store's.
  auto identity = [](const fs::path& p) -> std::optional<std::pair<std::uintmax_t, std::uintmax_t>> {
    if (auto id = IdentityOf(p)) return std::make_pair(std::uintmax_t(id->first), std::uintmax_t(id->second));
    return std::nullopt;
  };
  const auto fileId = identity(file_), walId = identity(Sibling(file_, "-wal")), shmId = identity(Sibling(file_, "-shm"));
  if (store->HasMoved()) {
    store->LeavePathAlone();
    return "it was moved or replaced while it was being opened";
  }
  TakeValues(rows);
  store_ = std::move(store);
  fileId_ = fileId;
  walId_ = walId;
  shmId_ = shmId;
  return std::nullopt;
}

// A WAL without its database (the file alone was deleted) would be replayed
// into the fresh one and make a half store of it.
std::optional<std::string> Preferences::MoveOrphansAside() {
  if (Exists(file_)) return std::nullopt;
  bool orphans = false;
  for (const char* suffix : kSiblings) orphans = orphans || Exists(Sibling(file_, suffix));
  if (!orphans) return std::nullopt;
  const fs::path aside = AsideName(file_, "orphaned");
  std::error_code ec;
  for (const char* suffix : kSiblings) {
    fs::path sibling = Sibling(file_, suffix);
    if (!Exists(sibling)) continue;
    fs::rename(sibling, Sibling(aside, suffix), ec);
    if (ec) return "cannot move " + Quoted(sibling) + ", left without its database, aside: " + ec.message();
    log_.Warning("Preferences: moved " + Quoted(sibling) + ", left without its database, aside to " +
                 Quoted(Sibling(aside, suffix)));
  }
  return std::nullopt;
}

std::optional<std::string> Preferences::OpenOrRenew(std::unique_ptr<Store>& store, Rows& rows,
                                                    std::vector<std::string>& skipped) {
  store = std::make_unique<Store>();
  if (auto odd = OddNeighbour(file_)) return odd;
  std::optional<Failure> fault = InspectFile(file_);
  if (!fault) fault = store->Open(file_, Access::ReadWrite, rows, skipped);
  if (!fault) return std::nullopt;
  if (!fault->damaged) return fault->text;

  store.reset();  // the file must be closed before it can be moved
  fs::path brokenName = AsideName(file_, "broken");
  std::error_code ec;
  fs::rename(file_, brokenName, ec);
  if (ec) return "unusable (" + fault->text + ") and cannot be moved aside: " + ec.message();
  for (const char* suffix : kSiblings) {
    fs::path sibling = Sibling(file_, suffix);
    if (!Exists(sibling)) continue;
    fs::rename(sibling, Sibling(brokenName, suffix), ec);
    if (ec) log_.Warning("Preferences: cannot move " + Quoted(sibling) + " aside: " + ec.message());
  }
  log_.Error("Preferences: " + Quoted(file_) + " is unusable (" + fault->text + "); moved it aside to " +
             Quoted(brokenName) + " and started a fresh store");
  rows.clear();
  skipped.clear();
  store = std::make_unique<Store>();
  fault = store->Open(file_, Access::ReadWrite, rows, skipped);
  if (fault) return "cannot create a fresh store (" + fault->text + ")";
  return std::nullopt;
}

void Preferences::TakeValues(Rows& rows) {
  if (rewriteAll_) {
    // The file the run's values went to is gone: this one gets them all. A key
    // this file holds that the run never had stays (a folder put back from a
    // copy keeps what the run could not know); a deletion still waiting is
    // still made.
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    rewriteAll_ = false;
  }
  // What this run changed while the file was out of reach goes over the file's
  // contents, as if it had been written in its time.
  values_.clear();
  values_.reserve(rows.size());
  for (auto& [key, value] : rows) values_.emplace(std::move(key), value);
  for (const auto& [key, value] : pending_) {
    if (value) {
      values_.insert_or_assign(key, *value);
    } else {
      values_.erase(key);
    }
  }
}

void Preferences::KeepInMemory(const std::string& why) {
  if (otherInstance_) {
    log_.Error("Preferences: another instance of the game is using " + Quoted(file_) +
               "; this one reads what it has stored, keeps its own changes in memory and stores nothing");
  } else {
    log_.Error("Preferences: cannot use " + Quoted(file_) + " (" + why +
               "); it stays as it is, this run keeps preferences in memory and tries the file again at each flush");
  }
  // The file may still be readable, and the player's values are better than
  // the defaults meanwhile.
  std::vector<std::pair<std::string, Value>> rows;
  std::vector<std::string> skipped;
  if (InspectFile(file_) || !Exists(file_)) return;
  auto read = [&](Access access) {
    rows.clear();
    skipped.clear();
    return !Store().Open(file_, access, rows, skipped);
  };
  // With a WAL or a journal holding anything, the file alone may be stale or half written.
  const bool settled = !HoldsFrames(Sibling(file_, "-wal")) && !HoldsFrames(Sibling(file_, "-journal"));
  // An ordinary read opens a leftover journal, which may be what is in the
  // way; the file alone, untouched by the library's neighbours, is all there is
  // to read then.
  const bool oddBeside = OddNeighbour(file_, false).has_value();
  if ((!oddBeside && read(Access::ReadOnly)) || (settled && read(Access::Immutable))) {
    for (auto& [key, value] : rows) values_.emplace(std::move(key), value);
    for (const std::string& key : skipped) {
      log_.Warning("Preferences: " + Quoted(file_) + " holds an unreadable value under key '" + key +
                   "'; it reads as absent");
    }
  }
}

void Preferences::WarnOtherKind(std::string_view key, const char* stored, const char* read) const {
  if (!warnedKind_.emplace(key).second) return;
  log_.Warning("Preferences: " + Quoted(file_) + " holds " + stored + " under key '" + std::string(key) +
               "' where " + read + " is read; it reads as absent");
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const int* value = std::get_if<int>(&it->second)) return *value;
  WarnOtherKind(key, "a float", "an int");
  return defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  WarnOtherKind(key, "an int", "a float");
  return defaultValue;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::SetInt(std::string_view key, int value) {
  Set(key, value);
  if (events_) events_->Emit("pref_set", {{"key", std::string(key)}, {"kind", "int"}, {"value", value}});
}

void Preferences::SetFloat(std::string_view key, float value) {
  Set(key, value);
  if (events_) events_->Emit("pref_set", {{"key", std::string(key)}, {"kind", "float"}, {"value", value}});
}

void Preferences::Set(std::string_view key, Value value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (auto it = pending_.find(key); it != pending_.end()) {
    it->second = value;
  } else {
    pending_.emplace(std::string(key), value);
  }
  // A key rewritten with the other kind is a new question for the next read.
  if (!warnedKind_.empty()) {
    if (auto w = warnedKind_.find(key); w != warnedKind_.end()) warnedKind_.erase(w);
  }
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto p = pending_.find(key); p != pending_.end()) {
    p->second.reset();
  } else {
    pending_.emplace(std::string(key), std::nullopt);
  }
}

void Preferences::Flush() { Flush(kFrameLockWaitMs); }

void Preferences::Flush(int lockWaitMs) {
  std::size_t changes = pending_.size();
  const bool stored = changes == 0 || WritePending(lockWaitMs, changes);
  if (events_) events_->Emit("pref_flush", {{"changes", changes}, {"stored", stored}});
}

bool Preferences::WritePending(int lockWaitMs, std::size_t& changes) {
  const std::string count = std::to_string(pending_.size()) + " changes";
  if (otherInstance_) {
    log_.Warning("Preferences: flush kept " + count + " in memory, not on disk: another instance of the game is using " +
                 Quoted(file_));
    return false;
  }
  if (store_) {
    if (auto why = Moved()) {
      log_.Error("Preferences: " + Quoted(file_) + " is no longer the store this run opened (" + *why + "); " +
                 count + " not stored, the next flush writes a new store with every value");
      store_->LeavePathAlone();
      store_.reset();
      fileId_.reset();
      rewriteAll_ = true;
      // The WAL and index this run used are still at the path; beside another
      // file they would be replayed into it as if they were its own.
      std::optional<fs::path> aside;
      for (auto [suffix, id] : {std::pair{"-wal", walId_}, std::pair{"-shm", shmId_}}) {
        const fs::path sibling = Sibling(file_, suffix);
        auto now = IdentityOf(sibling);
        if (!id || !now || now->first != id->first || now->second != id->second) continue;
        if (!aside) aside = AsideName(file_, "orphaned");
        std::error_code ec;
        fs::rename(sibling, Sibling(*aside, suffix), ec);
        if (ec) {
          log_.Warning("Preferences: cannot move " + Quoted(sibling) + ", left from the store that went, aside: " +
                       ec.message());
        } else {
          log_.Warning("Preferences: moved " + Quoted(sibling) + ", left from the store that went, aside to " +
                       Quoted(Sibling(*aside, suffix)));
        }
      }
      walId_.reset();
      shmId_.reset();
      return false;
    }
  }
  if (!store_) {
    if (auto why = Attach()) {
      log_.Warning("Preferences: flush kept " + count + " in memory, not on disk: " + Quoted(file_) +
                   " still cannot be used (" + *why + ")");
      return false;
    }
    changes = pending_.size();
    log_.Info("Preferences: " + Quoted(file_) + " can be used again; writing the " + std::to_string(changes) +
              " changes kept in memory");
  }
  if (auto fault = store_->Write(pending_, lockWaitMs)) {
    log_.Error("Preferences: flush to " + Quoted(file_) + " failed (" + *fault + "); " + count +
               " stay pending, not on disk");
    return false;
  }
  pending_.clear();
  return true;
}

}  // namespace engine
