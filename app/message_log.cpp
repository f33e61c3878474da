/*
 * Keeps a size-limited log on disk and mirrors stderr into it. CopyStandardErrorTo replaces stderr
 * with a stdio stream whose callback sends each chunk to descriptor 2 first, then to
 * BoundedLogFile::Write. Until Open succeeds, Write drops what it gets, so messages reach
 * descriptor 2 alone.
 */
#include "app/message_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/front/headless/scenario.h"

namespace app {
namespace {

constexpr std::string_view kFullLine = "[log full: the rest of this run's messages went to standard error only]\n";

// Resumes after short writes and signals; any other error drops the remaining bytes silently.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= std::size_t(n);
  }
}

// Uses the raw descriptor because printing to stderr would re-enter this stream. Claims full size
// even after a failed write, so stdio sees no error.
ssize_t CopyingWrite(void* cookie, const char* data, std::size_t size) {
  WriteAll(STDERR_FILENO, data, size);
  static_cast<BoundedLogFile*>(cookie)->Write(std::string_view(data, size));
  return ssize_t(size);
}

}  // namespace

BoundedLogFile::~BoundedLogFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool BoundedLogFile::Open(const std::filesystem::path& folder, std::size_t bound, std::string& error) {
  const std::filesystem::path path = folder / kLogName;
  auto fail = [&](const char* what) {
    error = std::string("no log file: cannot ") + what + " " + engine::Quoted(path.string(), engine::kPathChars) + ": " +
            std::strerror(errno);
    return false;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path previous = folder / kPreviousLogName;
  // ENOENT just means there is no earlier log. Other failures stop here, before O_TRUNC below
  // could wipe it.
  if (std::rename(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) return fail("keep");
  // A file that grew past the bound by other means is kept to it too.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(previous, ec)) &&
      std::filesystem::file_size(previous, ec) > bound)
    std::filesystem::resize_file(previous, bound, ec);
  // Not through a link someone left there, and never blocking on a FIFO.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return fail("write");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // fail() prints errno, which a successful fstat leaves meaningless.
    errno = EINVAL;
    return fail("use");
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  written_ = 0;
  bound_ = bound;
  full_ = false;
  return true;
}

void BoundedLogFile::Write(std::string_view bytes) {
  if (fd_ < 0 || full_) return;
  // Reserves the closing line's 72 bytes: with bound 200 and 100 written, 28 bytes fit and 29
  // close the log.
  if (written_ + bytes.size() + kFullLine.size() > bound_) {
    full_ = true;
    // False only when the bound is smaller than the closing line itself.
    if (written_ + kFullLine.size() <= bound_) WriteAll(fd_, kFullLine.data(), kFullLine.size());
    return;
  }
  WriteAll(fd_, bytes.data(), bytes.size());
  written_ += bytes.size();
}

void CopyStandardErrorTo(BoundedLogFile& log) {
  std::fflush(stderr);
  cookie_io_functions_t io{};
  io.write = CopyingWrite;
  std::FILE* copy = ::fopencookie(&log, "w", io);
  if (!copy) return;
  // Whole lines reach the terminal and the file together.
  std::setvbuf(copy, nullptr, _IOLBF, 4096);
  stderr = copy;
}

}  // namespace app
