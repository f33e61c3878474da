#pragma once
// Work that arrives on other threads (ads notifications, audio callbacks) is
// posted here and runs on the main thread at the start of the next frame, so game
// state is only ever touched from one thread.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs everything posted before the call; work posted meanwhile waits a frame.
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
