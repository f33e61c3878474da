#pragma once
// The log a player can find. A game started from a desktop's launcher has no
// terminal, so a run copies every message it writes to standard error (its
// own, the engine's log lines, SDL's) into `rescue-boat.log` in its data
// folder; the run before's is kept as `rescue-boat.previous.log`. Each is
// bounded: past the bound a last line says the rest went to standard error only.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* kLogName = "rescue-boat.log";
inline constexpr const char* kPreviousLogName = "rescue-boat.previous.log";
inline constexpr std::size_t kLogBytes = 1 << 20;

class BoundedLogFile {
 public:
  BoundedLogFile() = default;
  ~BoundedLogFile();
  BoundedLogFile(const BoundedLogFile&) = delete;
  BoundedLogFile& operator=(const BoundedLogFile&) = delete;

  // Keeps the last run's log as the previous one (cut to the bound) and starts
  // this run's, empty.
  // False with `error` saying why there is no log (the run goes on without).
  bool Open(const std::filesystem::path& folder, std::size_t bound, std::string& error);
  // Appends whole writes while they fit the bound; the first that does not
  // ends the file with a line saying so.
  void Write(std::string_view bytes);
  bool Full() const { return full_; }

 private:
  int fd_ = -1;
  std::size_t written_ = 0, bound_ = 0;
  bool full_ = false;
};

// From here on, everything written to `stderr` also goes to `log`, which must
// outlive the process's last message (keep it static). A message still reaches
// the terminal, if there is one, in the same order.
void CopyStandardErrorTo(BoundedLogFile& log);

}  // namespace app
