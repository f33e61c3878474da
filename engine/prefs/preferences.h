#pragma once
// The persistent key–value store behind the game's progress and settings.
//
// Values are 32-bit ints or 32-bit floats under case-sensitive keys (any bytes,
// the empty key included). Writes land in memory at once and reach the disk
// only at Flush, so a value written but not flushed is lost if the process is
// killed; the destructor flushes, so a normal quit keeps everything. A Flush is
// one SQLite transaction under synchronous=FULL in WAL mode: once it reports
// its values stored, they survive a kill of the process and a loss of power.
//
// The file holds one table, and keys and values only ever travel as bound
// parameters:
//   prefs(key TEXT PRIMARY KEY NOT NULL,
//         kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),
//         value)  -- untyped, so a float comes back exact, zero's sign too;
//                 -- NULL stands for a NaN float
//   WITHOUT ROWID, application_id 0x52425046 ("RBPF"), user_version 1.
//
// Only a file that is no store of ours is moved aside: not a database, damaged
// (quick check, or a size that is not a whole number of its pages, a short
// last page reading as zeros otherwise), another schema or version. It is
// logged as an error naming it and the fault, renamed to "<name>.broken-<N>"
// (never deleted; its -wal, -shm and -journal siblings go with it as
// "<name>.broken-<N>-wal" and so on), and a fresh file takes its place. A WAL
// cut inside a frame is ordinary recovery, not damage. A single unreadable row,
// and a value read as the other kind, are warned about once and read as absent.
//
// Any other failure (no file handle left, a full disk, a read-only file or
// folder, another process holding the lock, something not a file in the way)
// leaves the file exactly where it is. The store then keeps its values in
// memory, seeded from the file where it can still be read, says so once, and
// tries the file again at every Flush that has changes; when it opens, the
// changes made meanwhile are applied over the file's contents. Open therefore
// never returns null, and a next launch simply tries again.
//
// The files SQLite opens by name beside the store ("-journal", "-wal", "-shm")
// and the lock are checked as the store is: a folder, a FIFO, a device or a
// link (for the lock) there is named, and the store keeps its values in memory
// as above rather than wait on it or write into it.
//
// One process at a time uses a store: it holds an exclusive lock on
// "<name>.lock" beside it for as long as it runs. A second process on the same
// file says so once, reads the values the first has stored, keeps its own in
// memory and stores nothing for the rest of its run (each Flush reports
// stored false), so it never overwrites the first's totals.
//
// A file or folder removed or replaced while the game runs is noticed at the
// next Flush that has changes: the path no longer names the file the store has
// open. That Flush reports stored false and says why; the next one that can
// writes a new store at the path holding every value the run has, not just the
// changes since (over what a file put back there holds: its keys the run
// never had are kept).
//
// No Flush waits more than a few milliseconds for a lock another process
// holds: what it cannot write stays pending, in order, for the next one. Only
// the destructor's last flush, when no frame is waiting, allows a second.
//
// Events, when a bus is given: every Set emits "pref_set" {key, kind "int" or
// "float", value}; every Flush emits "pref_flush" {changes, stored}: the number
// of keys it had to write or delete (several writes to one key count once) and
// whether they reached the disk. A Flush that does not reach it says so in the
// log too. The destructor's flush runs, and reports, only if changes wait.
//
// Not thread-safe: the game uses it from the main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class EventBus;
class Log;

class Preferences {
 public:
  [[nodiscard]] static std::unique_ptr<Preferences> Open(const std::filesystem::path& file, Log& log,
                                                         EventBus* events);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key that is absent, or holds the other kind of value, reads as the default.
  int GetInt(std::string_view key, int defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Writes every pending change in one durable transaction; with nothing
  // pending it touches no file. A failed Flush is logged and keeps its changes
  // pending for the next one.
  void Flush();

  // The file asked for at Open, even when the store fell back to memory.
  const std::filesystem::path& File() const { return file_; }
  // False while values live in memory only because the file cannot be used.
  bool IsPersistent() const { return store_ != nullptr; }

 private:
  using Value = std::variant<int, float>;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Store;  // the open SQLite file and its prepared statements

  Preferences(std::filesystem::path file, Log& log, EventBus* events);
  // Opens the file, moving it aside if it is no store; returns why it stays
  // unusable for now, if it does.
  std::optional<std::string> Attach();
  // The stages of Attach, in its order; each returns why the store stays
  // unusable, if it does.
  using Rows = std::vector<std::pair<std::string, Value>>;
  // A WAL or index left without its database goes aside.
  std::optional<std::string> MoveOrphansAside();
  // Opens the file, or a fresh store in the place of one that is no store
  // (moved aside): its rows, and the keys whose values cannot be read.
  std::optional<std::string> OpenOrRenew(std::unique_ptr<Store>& store, Rows& rows,
                                         std::vector<std::string>& skipped);
  // The file's rows become the values, with what this run changed while the
  // file was out of reach over them.
  void TakeValues(Rows& rows);
  void Set(std::string_view key, Value value);
  void KeepInMemory(const std::string& why);
  void WarnOtherKind(std::string_view key, const char* stored, const char* read) const;
  void Flush(int lockWaitMs);
  // `changes` becomes the number of keys written when a new store gets them all.
  bool WritePending(int lockWaitMs, std::size_t& changes);
  // Why the store's lock cannot be held, if it cannot: another process holds
  // it (and otherInstance_ is set), or its path names no regular file. A lock
  // that cannot even be created (a read-only folder) is left to the store's own
  // checks.
  std::optional<std::string> HoldLock();
  // Why the open store's file is no longer the one at the path, if it is not.
  std::optional<std::string> Moved() const;

  std::filesystem::path file_;
  Log& log_;
  EventBus* events_;
  std::unique_ptr<Store> store_;
  // The file the store has open, as the path named it when it was opened.
  std::optional<std::pair<std::uintmax_t, std::uintmax_t>> fileId_, walId_, shmId_;
  // Lock files held, one per folder the store has been in this run.
  std::vector<int> lockFds_;
  bool otherInstance_ = false;
  // The store's file went away: the next store gets every value, not only the pending ones.
  bool rewriteAll_ = false;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  // Keys changed since the last Flush that reached the disk, applied over the
  // file in this order; an empty optional marks a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  // Keys already warned about for holding the other kind of value.
  mutable std::set<std::string, std::less<>> warnedKind_;
};

}  // namespace engine
