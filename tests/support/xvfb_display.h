#pragma once
// A private X display for tests that look at real window pixels: starts Xvfb,
// which picks a free display number itself and writes it down a pipe (so
// tests running side by side never share one), points DISPLAY at it and the
// window at X11, and stops it afterwards. Available() is false when Xvfb is
// not installed or does not come up; such tests skip.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

class XvfbDisplay {
 public:
  XvfbDisplay() {
    const std::string xvfb = Find("Xvfb");
    if (xvfb.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                          nullptr};
    const int spawned = ::posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ);
    ::close(fds[1]);
    // Waits for the server to say its number, not for game time.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (spawned == 0 && ::poll(&wait, 1, 5000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (spawned != 0) {
      pid_ = -1;
      return;
    }
    if (number.empty()) return;
    const std::string display = ":" + number;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    up_ = true;
  }
  ~XvfbDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Available() const { return up_; }

 private:
  static std::string Find(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string dir = rest.substr(0, colon);
      rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
      const std::filesystem::path candidate = std::filesystem::path(dir) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
  }

  pid_t pid_ = -1;
  bool up_ = false;
};

}  // namespace testing_support
