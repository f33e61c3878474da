/*
 * Turns each co_await into a Wait record stored on the routine being resumed; the runner reads
 * that record every frame to decide when to continue the suspended coroutine.
 */
#include "engine/core/routine.h"

#include <cassert>

#include "engine/core/runtime.h"

namespace engine {
namespace detail {

RoutineState::~RoutineState() {
  if (root) root.destroy();
}

RoutineState*& CurrentRoutine() {
  static thread_local RoutineState* current = nullptr;
  return current;
}

void Park(std::coroutine_handle<> handle, Wait wait) {
  RoutineState* state = CurrentRoutine();
  assert(state && "routines must be started with Behaviour::StartRoutine");
  const Clock& clock = Runtime::Current().GetClock();
  // The runner compares this with the current frame, so even a zero-second wait cannot end in the
  // frame it began.
  wait.frame = clock.FrameCount();
  if (wait.kind == Wait::Kind::GameTime) wait.start = clock.Time();
  if (wait.kind == Wait::Kind::RealTime) wait.start = clock.RealTime();
  // Inside nested routines this is the innermost frame; the root is itself suspended on its child
  // and must not be resumed directly.
  state->leaf = handle;
  state->wait = std::move(wait);
}

}  // namespace detail

using detail::Wait;

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  detail::Park(h, Wait{Wait::Kind::GameTime, 0, seconds, 0, {}});
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  detail::Park(h, Wait{Wait::Kind::RealTime, 0, seconds, 0, {}});
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  detail::Park(h, Wait{Wait::Kind::Frame, 0, 0, 0, {}});
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  detail::Park(h, Wait{Wait::Kind::Predicate, 0, 0, 0, predicate});
}

}  // namespace engine
