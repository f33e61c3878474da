#pragma once
// The ads kit's own notification thread. A real kit calls its reward and
// closed listeners from a thread of its own, and so does ours: each delivery
// runs on that thread once the runtime's real clock has reached its time. The
// clock is the one the front end drives (a virtual one in headless runs), handed
// over by the main thread once a frame, so an ad lasts the same frames in every
// run and no test waits on the wall clock.
//
// What a delivery does is its own business; the kit's listeners only post to the
// main thread, since game state is never touched from here.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace game {

class AdNotifier {
 public:
  using Delivery = std::function<void()>;

  AdNotifier();
  // Stops and joins the thread; deliveries not yet due are dropped.
  ~AdNotifier();
  AdNotifier(const AdNotifier&) = delete;
  AdNotifier& operator=(const AdNotifier&) = delete;

  // Deliveries due at the same time run in the order they were scheduled.
  void Schedule(double dueRealTime, Delivery delivery);

  // Main thread, once a frame. With `waitForDelivery` it returns only once every
  // delivery due by `realTime` has run, so what they post lands in the very next
  // frame and a headless run repeats exactly; without it the thread catches up
  // whenever it is scheduled, as a real kit's does.
  void AdvanceTo(double realTime, bool waitForDelivery);

  std::size_t Pending() const;

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    Delivery delivery;
  };
  void Run();
  bool FrontIsDue() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Entry> entries_;  // sorted by (due, order)
  std::uint64_t nextOrder_ = 0;
  double now_ = 0;
  bool delivering_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// A listener slot that the main thread sets and the notification thread calls.
// Setting replaces the earlier listener; a call copies it under the lock and
// runs it outside, so a listener may take its time or set another.
template <class... Args>
class KitListener {
 public:
  using Fn = std::function<void(Args...)>;
  void Set(Fn fn) {
    std::lock_guard lock(mutex_);
    fn_ = std::move(fn);
  }
  void Call(const Args&... args) const {
    Fn fn;
    {
      std::lock_guard lock(mutex_);
      fn = fn_;
    }
    if (fn) fn(args...);
  }

 private:
  mutable std::mutex mutex_;
  Fn fn_;
};

}  // namespace game
