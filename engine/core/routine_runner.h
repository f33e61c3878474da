#pragma once
// Owns every started routine and resumes those whose wait is over, once per frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Clock;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
  ~RoutineRunner();

  RoutineHandle Start(Behaviour* owner, std::string name, Routine<> routine);
  void Stop(const Behaviour* owner, std::string_view name);
  void StopAll(const Behaviour* owner);
  bool IsRunning(const Behaviour* owner, std::string_view name) const;
  std::size_t Count() const { return routines_.size(); }

  void ResumeDue();
  // Drops every routine without resuming it.
  void Clear();

 private:
  bool Due(const detail::RoutineState& s) const;
  void Resume(const std::shared_ptr<detail::RoutineState>& s);
  void Kill(detail::RoutineState& s);
  const Clock& clock_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
};

}  // namespace engine
