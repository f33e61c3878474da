/*
 * Reads whole files under a size limit and replaces files in one step. Reading opens first and
 * then examines the open descriptor, so the checks and the bytes concern the same file. Writing
 * fills a temporary file beside the target, flushes it and renames it over the target, so a
 * failure before the rename leaves the old content in place. Faults come back as text, with an
 * empty string for success.
 */
#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string Fault(std::string_view action, const std::filesystem::path& path, int err) {
  return "cannot " + std::string(action) + " " + path.string() + ": " +
         std::generic_category().message(err);
}

// Closes on scope exit, so every early return below releases the descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Gives the caller the result that the destructor would drop. The descriptor is forgotten even
  // on failure, so it is not closed a second time.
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
  // The full message is built before `reason` is moved from on the next line.
  r.error = "cannot read " + path.string() + ": " + reason;
  r.reason = std::move(reason);
  return r;
}

template <class Container>
FileResult<Container> Refused(const std::filesystem::path& path, int err) {
  // Only ENOENT counts as Missing, so callers can tell an absent file from one that exists but
  // cannot be read.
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
    // Asks for up to one byte past the limit, which is how growth after the size check shows. With
    // maxBytes 10 and 10 bytes held, room is 1: a read of 0 means the file fits exactly, a read of
    // 1 makes 11 and is refused.
    const std::uintmax_t room = maxBytes + 1 - out.size();
    ssize_t n = ::read(fd.Get(), buffer, static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof buffer, room)));
    if (n < 0) {
      // A signal arrived before any data was read; nothing is lost by asking again.
      if (errno == EINTR) continue;
      return Refused<Container>(path, errno);
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
    if (out.size() > maxBytes) {
      return Refused<Container>(path, ReadFault::TooLarge, "grew past " + allowed + " while being read");
    }
  }
  return {std::move(out), {}, ReadFault::None, {}};
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the cause for the caller.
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

// The same folder keeps the rename within one file system, which rename requires. The process id
// separates processes and the atomic counter separates calls within one, giving names such as
// save.dat.tmp-812-0.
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
  // O_EXCL makes the open fail if the name is already there, rather than write into another file.
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.Get() < 0) return Fault("write", path, errno);

  int err = 0;
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The mask drops the file type bits and keeps the permission bits with setuid, setgid and
    // sticky.
    if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) err = errno;
  }
  // Each step runs only if those before it succeeded, and err keeps the first cause. The order
  // matters: the data is flushed before the rename, so the target name does not come to point at
  // content that a power cut could still lose.
  if (err == 0 && !WriteAll(fd.Get(), bytes.data(), bytes.size())) err = errno;
  if (err == 0 && ::fsync(fd.Get()) != 0) err = errno;
  // Closing can report a late write error, so it is checked while the old file is still in place.
  if (err == 0 && fd.Close() != 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Fault("write", path, err);
  }

  // The rename itself lives in the folder; without this a power cut can still
  // bring back the old name.
  std::filesystem::path folder = path.parent_path();
  // A bare file name has no parent path; its folder is the working directory.
  if (folder.empty()) folder = ".";
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure here is not reported, as the new content already stands under its name.
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return {};
}

std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code form reports a fault as false instead of throwing. A folder gives false too.
  return std::filesystem::is_regular_file(path, ec);
}

std::string RemoveFile(const std::filesystem::path& path) {
  // A file that is already gone counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fault("remove", path, errno);
  return {};
}

}  // namespace engine
