/*
 * Reads whole files up to a size limit, replaces files by writing a temporary beside them and
 * renaming it into place, and sweeps away temporaries that ended processes left behind. Both
 * readers share one template that opens the path first and then judges the open descriptor. The
 * writer and the writability check name their temporaries with the process id, and the sweep
 * parses that same name to learn whether the maker still runs, so the two must change together.
 */
#include "engine/platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

// The error number arrives by value, so nothing called while the text is built can change it.
std::string Fault(std::string_view action, const std::filesystem::path& path, int err) {
  return "cannot " + std::string(action) + " " + path.string() + ": " +
         std::generic_category().message(err);
}

// Closes on scope exit, so every early return below releases the descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    // The value is negative after a failed open and after Close().
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Gives the caller the result that the destructor drops. Forgetting the number stops the
  // destructor from closing it again, when another thread may already have been handed the same
  // one.
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string SizeText(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

template <class Container>
FileResult<Container> Refused(const std::filesystem::path& path, ReadFault fault, std::string reason) {
  FileResult<Container> r;
  r.fault = fault;
  r.error = "cannot read " + path.string() + ": " + reason;
  // Moved last, since the line above still reads it.
  r.reason = std::move(reason);
  return r;
}

template <class Container>
FileResult<Container> Refused(const std::filesystem::path& path, int err) {
  return Refused<Container>(path, err == ENOENT ? ReadFault::Missing : ReadFault::Failed,
                            std::generic_category().message(err));
}

template <class Container>
FileResult<Container> ReadWhole(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer,
  // and some devices wait for a carrier. On a regular file it changes nothing.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.Get() < 0) return Refused<Container>(path, errno);
  struct stat st {};
  // Asks the descriptor and not the path, so the kind and size belong to the file being read even
  // if the path is replaced meanwhile.
  if (::fstat(fd.Get(), &st) != 0) return Refused<Container>(path, errno);
  if (!S_ISREG(st.st_mode)) {
    return Refused<Container>(path, ReadFault::NotRegular, "not a regular file (" + KindOf(st.st_mode) + ")");
  }
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  const std::string allowed = "the " + std::to_string(maxBytes) + " allowed";
  // A sparse file announces any size it likes without holding the bytes: the
  // size is checked before a single byte is reserved or read.
  if (size > maxBytes) {
    return Refused<Container>(path, ReadFault::TooLarge,
                              "the file is " + SizeText(size) + ", more than " + allowed);
  }

  Container out;
  out.reserve(static_cast<std::size_t>(size));
  char buffer[64 * 1024];
  for (;;) {
    // Leaves room for one byte beyond the limit, so that growth shows. With 10 allowed and 10
    // read, room is 1: a further byte makes 11 and is refused, while the end of the file gives 0
    // and the 10 are returned.
    const std::uintmax_t room = maxBytes + 1 - out.size();
    ssize_t n = ::read(fd.Get(), buffer, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buffer, room)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Refused<Container>(path, errno);
    }
    // The end of the file decides, not the announced size, so a file that shrank, or one under
    // /proc that announces 0, is still read to its end.
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    if (out.size() > maxBytes) {
      return Refused<Container>(path, ReadFault::TooLarge, "grew past " + allowed + " while being read");
    }
  }
  return {std::move(out), {}, ReadFault::None, {}};
}

// A write may take only part of the data: if 60 of 100 bytes go out, the next round starts at byte
// 60 with 40 left. On false, errno still holds the cause.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Staying in the target's folder keeps the later rename within one file system. The counter
// separates writes of one process, across threads too: "a.txt" in process 412 gives
// "a.txt.tmp-412-0", then "a.txt.tmp-412-1".
std::filesystem::path TempPathBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return temp;
}

}  // namespace

FileResult<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  return ReadWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

FileResult<std::string> ReadFileText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  return ReadWhole<std::string>(path, maxBytes);
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.empty() || !path.has_filename()) return "cannot write '" + path.string() + "': not a file name";
  const std::filesystem::path temp = TempPathBeside(path);
  // O_EXCL makes an existing file of that name an error instead of writing into it.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return Fault("write", path, errno);

  int err = 0;
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) err = errno;
  }
  // Each step runs only if those before it succeeded, so err keeps the first failure and the
  // target is untouched until the rename.
  if (err == 0 && !WriteAll(fd.Get(), bytes.data(), bytes.size())) err = errno;
  // The data must reach the disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  if (err == 0 && ::fsync(fd.Get()) != 0) err = errno;
  if (err == 0 && fd.Close() != 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    // Uses the saved number, as the unlink above may have changed errno.
    return Fault("write", path, err);
  }

  // The rename itself lives in the folder; without this a power cut can still
  // bring back the old name.
  std::filesystem::path folder = path.parent_path();
  // A bare file name has an empty parent, which open would refuse.
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return {};
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Tries what WriteFileAtomic needs first, a new file in the target's folder, and leaves the target
// alone. A read-only target passes, because a rename needs rights on the folder and not on the
// file.
std::string CheckWritable(const std::filesystem::path& path) {
  if (path.empty() || !path.has_filename()) return "cannot write '" + path.string() + "': not a file name";
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Fault("write", path, EISDIR);
  const std::filesystem::path temp = TempPathBeside(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return Fault("write", path, errno);
  fd.Close();
  ::unlink(temp.c_str());
  return {};
}

namespace {

// The PID of "NAME.tmp-PID-N", when the name is one and NAME is `name` (any
// NAME when `name` is empty).
std::optional<pid_t> TemporaryOf(std::string_view file, std::string_view name) {
  // Parsed from the end, since NAME may itself hold dashes: "a-b.tmp-412-7" splits into "7", then
  // "412", then "a-b".
  const std::size_t dash = file.rfind('-');
  if (dash == std::string_view::npos || dash + 1 == file.size()) return std::nullopt;
  auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  if (!digits(file.substr(dash + 1))) return std::nullopt;
  const std::string_view head = file.substr(0, dash);
  const std::size_t tmp = head.rfind(".tmp-");
  if (tmp == std::string_view::npos || tmp == 0) return std::nullopt;
  const std::string_view pid = head.substr(tmp + 5);
  if (!digits(pid)) return std::nullopt;
  if (!name.empty() && head.substr(0, tmp) != name) return std::nullopt;
  const unsigned long value = std::stoul(std::string(pid));
  // To kill, zero and negative numbers mean process groups, so neither may come out of the cast.
  if (value == 0 || value > 0x7fffffffUL) return std::nullopt;
  return pid_t(value);
}

// Signal 0 only tests for existence. EPERM means the process exists but belongs to someone else.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

SweptFiles RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                     std::chrono::system_clock::time_point olderThan, std::string_view name) {
  SweptFiles swept;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return swept;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    const auto pid = TemporaryOf(file, name);
    if (!pid) continue;
    const std::filesystem::path path = folder / file;
    struct stat info {};
    // Not followed: a link of that name is none of ours.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    if (changed >= olderThan) continue;
    // Our own PID does not protect a file: with a cutoff at this process's start, an older file
    // with that number came from an earlier process.
    if (*pid != self && Running(*pid)) continue;
    if (::unlink(path.c_str()) != 0) {
      // A file already gone, perhaps through another sweep, is neither an error nor counted.
      if (errno != ENOENT) swept.errors.push_back(Fault("remove", path, errno));
      continue;
    }
    ++swept.files;
    swept.bytes += std::uintmax_t(info.st_size);
  }
  ::closedir(dir);
  return swept;
}

// Falls back to the current time whenever a value can't be read.
std::chrono::system_clock::time_point ProcessStartTime() {
  const auto now = std::chrono::system_clock::now();
  // Field 22 of /proc/self/stat is the start in clock ticks after the boot,
  // which /proc/stat's "btime" gives in seconds of the epoch.
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return now;
  // The process name stands in parentheses and may hold spaces or a ')', so fields are counted
  // from the last one.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return now;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // After the name, field 3 is the first; the start is the 20th from there.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i < 22) continue;
    std::ifstream boot("/proc/stat");
    for (std::string key; boot >> key;) {
      if (key != "btime") continue;
      long long btime = 0;
      if (!(boot >> btime)) break;
      const long ticks = ::sysconf(_SC_CLK_TCK);
      if (ticks <= 0) break;
      const long long started = std::stoll(field);
      // At 100 ticks a second, 12345 ticks become 123450 ms after the boot.
      const auto at = std::chrono::system_clock::from_time_t(std::time_t(btime)) +
                      std::chrono::milliseconds(started * 1000 / ticks);
      // btime has whole seconds only, so the sum is kept from lying in the future.
      return std::min(at, now);
    }
  }
  return now;
}

bool FileExists(const std::filesystem::path& path) {
  // Taking the error code keeps the call from throwing; a failed lookup gives false.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string RemoveFile(const std::filesystem::path& path) {
  // A file that is already missing counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fault("remove", path, errno);
  return {};
}

}  // namespace engine
