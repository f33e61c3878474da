#pragma once
// The persistent key–value store behind the game's progress and settings.
//
// Values are 32-bit ints or 32-bit floats under case-sensitive keys (any bytes,
// the empty key included). Writes land in memory at once and reach the disk
// only at Flush, so a value written but not flushed is lost if the process is
// killed; the destructor flushes, so a normal quit keeps everything. A Flush is
// one SQLite transaction under synchronous=FULL in WAL mode: once it returns,
// its values survive a kill of the process and a loss of power.
//
// The file holds one table, and keys and values only ever travel as bound
// parameters:
//   prefs(key TEXT PRIMARY KEY NOT NULL,
//         kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),
//         value)  -- untyped, so a float comes back exact, zero's sign too;
//                 -- NULL stands for a NaN float
//   WITHOUT ROWID, application_id 0x52425046 ("RBPF"), user_version 1.
//
// A file that cannot be opened or is no store of ours (garbage, truncated,
// damaged, another schema) is logged as an error naming it and the fault, then
// renamed to "<name>.broken-<N>" (never deleted; its -wal, -shm and -journal
// siblings go with it as "<name>.broken-<N>-wal" and so on), and a fresh file
// takes its place. A single unreadable row is only warned about and reads as
// absent. A missing folder is created. If no file can be made there, or another
// process holds the file locked (it is left alone then), the store keeps its
// values in memory for this run and logs why; Open therefore never returns null.
//
// Events, when a bus is given: every Set emits "pref_set" {key, kind "int" or
// "float", value}; every Flush emits "pref_flush" {changes}, the number of
// keys written or deleted (several writes to one key count once; 0 when the
// write failed). The destructor's flush runs, and reports, only if changes wait.
//
// Not thread-safe: the game uses it from the main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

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
  // False when no file could be made and values last only for this run.
  bool IsPersistent() const { return store_ != nullptr; }

 private:
  using Value = std::variant<int, float>;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Store;  // the open SQLite file and its prepared statements

  Preferences(std::filesystem::path file, Log& log, EventBus* events);
  void Attach();
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  Log& log_;
  EventBus* events_;
  std::unique_ptr<Store> store_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  // Keys changed since the last Flush; an empty optional marks a deletion.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
};

}  // namespace engine
