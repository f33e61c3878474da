#pragma once
// A display of its own for a test that looks at real screenshots: Xvfb on a
// free display number, 1280 × 720, ended with the test. Tests skip where Xvfb
// is not installed.
//
// The system's X11 and D-Bus client libraries leak a little when SDL opens a
// real display, and SDL unloads them again on quit, so the leak checker cannot
// even name them for a suppression: a program that opens one runs without the
// leak check (kNoLeakCheck for a child; LeakCheckOff() in a test program). The
// code under test is leak-checked by every other test.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace testing_support {

// For the environment of a child process that opens the display.
inline constexpr const char* kNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  static bool Installed() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty() && ::access((dir + "/Xvfb").c_str(), X_OK) == 0) return true;
    return false;
  }

  // Starts the server and points SDL at it; false when it did not come up.
  bool Start() {
    for (int tries = 0; tries < 20; ++tries) {
      const int n = 300 + int((::getpid() + tries * 37) % 600);
      if (Exists("/tmp/.X" + std::to_string(n) + "-lock") || Exists("/tmp/.X11-unix/X" + std::to_string(n)))
        continue;
      if (Spawn(n)) {
        name_ = ":" + std::to_string(n);
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
      }
    }
    return false;
  }
  const std::string& Name() const { return name_; }

 private:
  static bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool Spawn(int n) {
    const std::string display = ":" + std::to_string(n);
    const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Waiting on another process to come up, not on the game's clock.
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;  // it gave up: the number was taken
      if (Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        pid_ = pid;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return false;
  }

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace testing_support
