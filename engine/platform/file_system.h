#pragma once
// Whole-file reads and crash-safe writes for saved data and cached downloads.
// Every error text names the path and the fault.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a read found nothing to use.
enum class ReadFault {
  None,
  Missing,     // no such file
  NotRegular,  // a folder, a FIFO, a device, a socket
  TooLarge,    // more bytes than the reader allows
  Failed,      // anything else the system reports (no permission, I/O error, ...)
};

template <class T>
struct FileResult {
  std::optional<T> value;  // set on success
  std::string error;       // set on failure: "cannot read PATH: REASON"
  ReadFault fault = ReadFault::None;
  std::string reason;      // set on failure: the fault alone, without the path
  explicit operator bool() const { return value.has_value(); }
};

// Every file the game reads goes through these. The path must name a regular
// file (a link to one will do) of at most maxBytes: it is opened without
// blocking (a FIFO or a device in its place cannot hold up the game), checked
// on the open descriptor, and refused before anything is read when it is no
// regular file or too large. A file that grows while it is read is refused
// too, so no more than maxBytes + 1 bytes are ever held.
[[nodiscard]] FileResult<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                                  std::uintmax_t maxBytes);
[[nodiscard]] FileResult<std::string> ReadFileText(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Writes a new file beside the old one, syncs it to disk and renames it over
// the old one, so after a crash the path holds either all of the old contents or
// all of the new. On failure the old file is untouched and no temporary file is
// left behind. Returns an error text, empty on success.
[[nodiscard]] std::string WriteFileAtomic(const std::filesystem::path& path,
                                          std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Whether WriteFileAtomic could write `path` now, asked before the work that
// ends in the write: a temporary file is made beside it and removed again (so
// the folder, the name's length and the file system's permission are all
// tried), and a folder at the path is refused. Returns the error text the
// write would give, empty when it can write.
[[nodiscard]] std::string CheckWritable(const std::filesystem::path& path);

// What an interrupted WriteFileAtomic leaves behind is "NAME.tmp-PID-N" beside
// NAME. This removes those in `folder`: regular files of exactly that pattern
// (of `name` alone when it is given), last changed before `olderThan`, whose
// process no longer runs or is this one (a PID used again). Anything else there
// is left alone.
struct SweptFiles {
  int files = 0;
  std::uintmax_t bytes = 0;
  std::vector<std::string> errors;  // "cannot remove PATH: REASON"
};
SweptFiles RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                     std::chrono::system_clock::time_point olderThan,
                                     std::string_view name = {});
// When this process started (now, where the system does not say).
std::chrono::system_clock::time_point ProcessStartTime();

// True when path names a regular file (or a link to one).
bool FileExists(const std::filesystem::path& path);
// A path that is already absent is not an error. Returns an error text, empty on success.
[[nodiscard]] std::string RemoveFile(const std::filesystem::path& path);

}  // namespace engine
