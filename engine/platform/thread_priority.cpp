/*
 * Moves threads to Linux's batch scheduling policy, either the calling one or those whose names
 * match under /proc/self/task. Both ways end in ToBatch, one thread id at a time. Elsewhere the
 * calls only report false and 0.
 */
#include "engine/platform/thread_priority.h"

#include <string>

#ifdef __linux__
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

#ifdef __linux__

namespace {

// The batch policy keeps the thread's niceness; only the wake-up differs.
bool ToBatch(pid_t tid) {
  // The batch policy accepts no static priority but 0.
  sched_param none{};
  return sched_setscheduler(tid, SCHED_BATCH, &none) == 0;
}

// Empty when the thread ended after it was listed; the kernel's trailing newline is dropped.
std::string ThreadName(const char* tid) {
  const std::string path = std::string("/proc/self/task/") + tid + "/comm";
  std::FILE* f = std::fopen(path.c_str(), "re");
  if (!f) return {};
  char name[64] = {};
  const bool read = std::fgets(name, sizeof name, f) != nullptr;
  std::fclose(f);
  if (!read) return {};
  std::string s(name);
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace

// `niceness` adds to the current value: 5 with 3 gives 8. The result speaks for the policy alone.
bool RunThisThreadInBackground(int niceness) {
  const pid_t self = pid_t(syscall(SYS_gettid));
  if (!ToBatch(self)) return false;
  // Per thread on Linux: PRIO_PROCESS with a thread id names that thread alone.
  if (niceness > 0) setpriority(PRIO_PROCESS, id_t(self), getpriority(PRIO_PROCESS, id_t(self)) + niceness);
  return true;
}

int RunThreadsInBackground(std::string_view prefix) {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  int set = 0;
  while (const dirent* e = readdir(tasks)) {
    // Skips "." and ".."; the other entries are thread ids.
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    if (!ThreadName(e->d_name).starts_with(prefix)) continue;
    if (ToBatch(pid_t(std::strtol(e->d_name, nullptr, 10)))) ++set;
  }
  closedir(tasks);
  return set;
}

#else

bool RunThisThreadInBackground(int) { return false; }
int RunThreadsInBackground(std::string_view) { return 0; }

#endif

}  // namespace engine
