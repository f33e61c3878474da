#pragma once
// Delayed calls keyed by (owner, name) on game time. Scheduling a pending key
// again replaces it; a call may cancel others or destroy its owner while the
// scheduler dispatches, which only marks entries.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Clock;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}

  void Schedule(const Behaviour* owner, std::string name, double delaySeconds,
                std::function<void()> fn);
  void Cancel(const Behaviour* owner, std::string_view name);
  void CancelAll(const Behaviour* owner);
  bool IsPending(const Behaviour* owner, std::string_view name) const;
  std::size_t Count() const;

  // Runs every call that is due, earliest first.
  void RunDue();

 private:
  struct Entry {
    const Behaviour* owner;
    std::string name;
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
    bool cancelled = false;
  };
  const Clock& clock_;
  std::vector<Entry> entries_;
  std::uint64_t nextSeq_ = 0;
  bool dispatching_ = false;
};

}  // namespace engine
