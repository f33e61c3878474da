#include "engine/prefs/preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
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

std::string CreateSchemaSql() {
  return "BEGIN;"
         "CREATE TABLE prefs("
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

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

fs::path FolderOf(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

struct Preferences::Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  // Set when another process holds the file locked: not the file's fault.
  bool busy = false;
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

  std::string Fault() {
    int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) busy = true;
    return sqlite3_errmsg(db);
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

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
  // out not to be ours is moved aside exactly as it was found.
  std::optional<std::string> Open(const fs::path& file, std::vector<std::pair<std::string, Value>>& rows,
                                  std::vector<std::string>& skipped) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) return db ? Fault() : "out of memory";
    // Closing checkpoints the WAL into the file by default; for a file we may
    // reject, the WAL must stay as it is.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 1000);

    auto check = QueryText("PRAGMA quick_check");
    if (!check) return Fault();
    if (*check != "ok") return "damaged (" + *check + ")";

    auto objects = QueryText("SELECT count(*) FROM sqlite_master");
    auto appId = QueryText("PRAGMA application_id");
    auto version = QueryText("PRAGMA user_version");
    if (!objects || !appId || !version) return Fault();
    bool fresh = *objects == "0";
    if (!fresh && *appId != std::to_string(kApplicationId)) {
      return "not a preferences store (application id " + *appId + ", " + *objects + " schema objects)";
    }
    if (!fresh && *version != std::to_string(kSchemaVersion)) {
      return "unsupported preferences store version " + *version;
    }

    auto mode = QueryText("PRAGMA journal_mode = WAL");
    if (!mode) return Fault();
    if (!Exec("PRAGMA synchronous = FULL")) return Fault();
    wal = *mode == "wal";
    if (fresh && !Exec(CreateSchemaSql().c_str())) {
      std::string fault = Fault();
      Exec("ROLLBACK");
      return fault;
    }

    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr) != SQLITE_OK) {
      return "unexpected table layout (" + Fault() + ")";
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
    if (rc != SQLITE_DONE) return Fault();
    sqlite3_finalize(select);
    select = nullptr;

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
  }

  std::optional<std::string> Write(const std::map<std::string, std::optional<Value>, std::less<>>& changes) {
    if (!Exec("BEGIN IMMEDIATE")) return Fault();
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
        std::string fault = Fault();
        Exec("ROLLBACK");
        return fault;
      }
    }
    if (!Exec("COMMIT")) {
      std::string fault = Fault();
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      return fault;
    }
    return std::nullopt;
  }
};

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file, Log& log, EventBus* events) {
  std::unique_ptr<Preferences> prefs(new Preferences(file, log, events));
  prefs->Attach();
  return prefs;
}

Preferences::Preferences(fs::path file, Log& log, EventBus* events)
    : file_(std::move(file)), log_(log), events_(events) {}

Preferences::~Preferences() {
  if (!pending_.empty()) Flush();
}

namespace {

// Picks the first "<name>.broken-<N>" that is free together with its siblings.
fs::path BrokenName(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += ".broken-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kSiblings) taken = taken || Exists(Sibling(candidate, suffix));
    if (!taken) return candidate;
  }
}

}  // namespace

void Preferences::Attach() {
  const fs::path folder = FolderOf(file_);
  const std::string memoryOnly = "; keeping preferences in memory for this run";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    log_.Error("Preferences: cannot create folder " + Quoted(folder) + " for " + Quoted(file_) + ": " +
               ec.message() + memoryOnly);
    return;
  }

  const bool existed = Exists(file_);
  std::vector<std::pair<std::string, Value>> rows;
  std::vector<std::string> skipped;
  auto store = std::make_unique<Store>();
  auto fault = store->Open(file_, rows, skipped);

  if (fault && store->busy) {
    log_.Error("Preferences: " + Quoted(file_) + " is in use by another process (" + *fault + ")" + memoryOnly);
    return;
  }
  if (fault && existed) {
    store.reset();  // the file must be closed before it can be moved
    fs::path brokenName = BrokenName(file_);
    fs::rename(file_, brokenName, ec);
    if (ec) {
      log_.Error("Preferences: " + Quoted(file_) + " is unusable (" + *fault + ") and cannot be moved aside: " +
                 ec.message() + memoryOnly);
      return;
    }
    for (const char* suffix : kSiblings) {
      fs::path sibling = Sibling(file_, suffix);
      if (!Exists(sibling)) continue;
      fs::rename(sibling, Sibling(brokenName, suffix), ec);
      if (ec) log_.Warning("Preferences: cannot move " + Quoted(sibling) + " aside: " + ec.message());
    }
    log_.Error("Preferences: " + Quoted(file_) + " is unusable (" + *fault + "); moved it aside to " +
               Quoted(brokenName) + " and started a fresh store");
    rows.clear();
    skipped.clear();
    store = std::make_unique<Store>();
    fault = store->Open(file_, rows, skipped);
  }
  if (fault) {
    log_.Error("Preferences: cannot create a store file in folder " + Quoted(folder) + " (" + *fault + ")" +
               memoryOnly);
    return;
  }

  if (!store->wal) {
    log_.Warning("Preferences: " + Quoted(file_) + " cannot use WAL mode; flushes stay durable but slower");
  }
  for (const std::string& key : skipped) {
    log_.Warning("Preferences: " + Quoted(file_) + " holds an unreadable value under key '" + key +
                 "'; it reads as absent");
  }
  values_.reserve(rows.size());
  for (auto& [key, value] : rows) values_.emplace(std::move(key), value);
  store_ = std::move(store);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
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

void Preferences::Flush() {
  std::size_t changes = pending_.size();
  if (changes > 0 && store_) {
    if (auto fault = store_->Write(pending_)) {
      log_.Error("Preferences: flush to " + Quoted(file_) + " failed (" + *fault + "); " + std::to_string(changes) +
                 " changes stay pending");
      changes = 0;
    } else {
      pending_.clear();
    }
  } else {
    pending_.clear();
  }
  if (events_) events_->Emit("pref_flush", {{"changes", changes}});
}

}  // namespace engine
