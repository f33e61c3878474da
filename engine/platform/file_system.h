#pragma once
// Whole-file reads and crash-safe writes for saved data and cached downloads.
// Every error text names the path and the fault.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
struct FileResult {
  std::optional<T> value;  // set on success
  std::string error;       // set on failure
  explicit operator bool() const { return value.has_value(); }
};

[[nodiscard]] FileResult<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
[[nodiscard]] FileResult<std::string> ReadFileText(const std::filesystem::path& path);

// Writes a new file beside the old one, syncs it to disk and renames it over
// the old one, so after a crash the path holds either all of the old contents or
// all of the new. On failure the old file is untouched and no temporary file is
// left behind. Returns an error text, empty on success.
[[nodiscard]] std::string WriteFileAtomic(const std::filesystem::path& path,
                                          std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// True when path names a regular file (or a link to one).
bool FileExists(const std::filesystem::path& path);
// A path that is already absent is not an error. Returns an error text, empty on success.
[[nodiscard]] std::string RemoveFile(const std::filesystem::path& path);

}  // namespace engine
