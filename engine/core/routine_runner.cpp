/*
 * Drives routines from their first step to the destruction of their frames. Starting one runs it
 * at once up to its first wait; after that, each per-frame pass tests the stored wait and resumes
 * the innermost coroutine when it is over. Ending and stopping both pass through one teardown,
 * which is put off while the routine is executing.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace engine {

using detail::RoutineState;
using detail::Wait;

RoutineRunner::~RoutineRunner() { Clear(); }

void RoutineRunner::Clear() {
  // Handles and snapshots may outlive the list, so the flag tells them the routine is over.
  for (auto& s : routines_) s->stopped = true;
  routines_.clear();
}

RoutineHandle RoutineRunner::Start(Behaviour* owner, std::string name, Routine<> routine) {
  auto state = std::make_shared<RoutineState>();
  state->name = std::move(name);
  state->owner = owner;
  state->root = routine.Release();
  state->leaf = state->root;
  if (!state->root) {
    state->done = true;
    return RoutineHandle(state);
  }
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& s) {
  RoutineState*& current = detail::CurrentRoutine();
  // A routine may start another from its own body, so the outer one is restored afterwards.
  RoutineState* outer = current;
  current = s.get();
  s->running = true;
  s->wait = Wait{};
  s->leaf.resume();
  s->running = false;
  current = outer;
  if (s->root.done()) s->done = true;
  // Carries out a stop that was requested while the routine was running.
  if (s->done || s->stopped) Kill(*s);
}

void RoutineRunner::Kill(RoutineState& s) {
  // A routine that stops itself is torn down once it has suspended, never
  // while its frame is executing.
  if (s.running) {
    s.stopped = true;
    return;
  }
  s.stopped = s.stopped || !s.done;
  if (s.root) {
    s.root.destroy();
    s.root = {};
  }
  // This may drop the list's last reference, so callers keep their own shared pointer to the state
  // during the call.
  std::erase_if(routines_, [&](const std::shared_ptr<RoutineState>& p) { return p.get() == &s; });
}

bool RoutineRunner::Due(const RoutineState& s) const {
  if (s.done || s.stopped || s.running) return false;
  if (clock_.FrameCount() <= s.wait.frame) return false;
  switch (s.wait.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame: return true;
    case Wait::Kind::GameTime:
      // Times are sums of frame deltas, so the epsilon lets a wait begun at 1.0 for 0.5 s end when
      // the clock reads a hair under 1.5.
      return clock_.Time() - s.wait.start + Clock::kEpsilon >= s.wait.seconds;
    case Wait::Kind::RealTime:
      return clock_.RealTime() - s.wait.start + Clock::kEpsilon >= s.wait.seconds;
    case Wait::Kind::Predicate: return !s.wait.predicate || s.wait.predicate();
  }
  return true;
}

void RoutineRunner::ResumeDue() {
  // Routines may start or stop others while resuming. The copy keeps iteration valid; stopped ones
  // fail Due, and new ones wait for the next pass.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    if (Due(*s)) Resume(s);
  }
}

void RoutineRunner::Stop(const Behaviour* owner, std::string_view name) {
  auto snapshot = routines_;
  for (auto& s : snapshot)
    if (s->owner == owner && s->name == name && !s->done) {
      s->stopped = true;
      Kill(*s);
    }
}

void RoutineRunner::StopAll(const Behaviour* owner) {
  auto snapshot = routines_;
  for (auto& s : snapshot)
    if (s->owner == owner && !s->done) {
      s->stopped = true;
      Kill(*s);
    }
}

bool RoutineRunner::IsRunning(const Behaviour* owner, std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& s) {
    return s->owner == owner && s->name == name && !s->done && !s->stopped;
  });
}

}  // namespace engine
