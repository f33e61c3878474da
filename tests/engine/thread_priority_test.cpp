// links: rb_engine_platform
#include "engine/platform/thread_priority.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__

// Linux keeps a nice value per thread, so the kernel thread id is passed; the process id would
// read the main thread's value.
int NiceOfThisThread() { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); }

// A thread of the given name that waits until told, then reports its policy.
struct NamedThread {
  std::atomic<bool> named{false}, go{false};
  std::atomic<int> policy{-1};
  std::thread thread;
  explicit NamedThread(const char* name) {
    thread = std::thread([this, name] {
      // The name is set before the flag, and the constructor returns only once the flag is up, so
      // a search by name that follows finds this thread. Linux allows 15 characters;
      // "rbtest-rast-0" has 13.
      pthread_setname_np(pthread_self(), name);
      named = true;
      while (!go) std::this_thread::yield();
      policy = sched_getscheduler(0);
    });
    while (!named) std::this_thread::yield();
  }
  // Works once per object: it releases the thread and joins it, so the policy is written before it
  // is read here.
  int Policy() {
    go = true;
    thread.join();
    return policy;
  }
};

TEST(ThreadPriority, OnlyTheThreadsOfTheNameYieldAndTheCallerKeepsItsTurn) {
  NamedThread first("rbtest-rast-0"), second("rbtest-rast-1"), other("rbtest-other");
  EXPECT_EQ(engine::RunThreadsInBackground("rbtest-rast-"), 2);
  EXPECT_EQ(first.Policy(), SCHED_BATCH);
  EXPECT_EQ(second.Policy(), SCHED_BATCH);
  EXPECT_EQ(other.Policy(), SCHED_OTHER);
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
  EXPECT_EQ(engine::RunThreadsInBackground("rbtest-none-"), 0);
}

TEST(ThreadPriority, ThisThreadYieldsAndGivesUpTheNicenessAskedFor) {
  struct Case {
    int niceness;
  };
  for (const Case c : {Case{0}, Case{4}}) {
    int before = 0, after = 0, policy = -1;
    bool done = false;
    // A new thread per case keeps one case's policy and niceness out of the next and off the
    // test's own thread.
    std::thread([&] {
      before = NiceOfThisThread();
      done = engine::RunThisThreadInBackground(c.niceness);
      after = NiceOfThisThread();
      policy = sched_getscheduler(0);
    }).join();
    EXPECT_TRUE(done);
    EXPECT_EQ(policy, SCHED_BATCH);
    // 19 is the highest nice value on Linux: from 0, asking for 4 gives 4, but from 17 it gives
    // 19.
    EXPECT_EQ(after, std::min(before + c.niceness, 19)) << "niceness " << c.niceness;
  }
  // The thread that asked for nothing is untouched.
  EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
}

#else

TEST(ThreadPriority, DoesNothingWhereThereIsNoBatchPolicy) {
  EXPECT_FALSE(engine::RunThisThreadInBackground(0));
  EXPECT_EQ(engine::RunThreadsInBackground("any"), 0);
}

#endif

}  // namespace
