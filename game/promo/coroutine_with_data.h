#pragma once
// Runs a value-producing routine as a routine of its own on a behaviour, so a
// caller can wait on its handle like on any started routine and read the value
// afterwards:
//   CoroutineWithData<bool> cwd(*this, downloadImage(i));
//   co_await engine::WaitFor(cwd.coroutine);
//   if (cwd.result.value_or(false)) ...
// The wrapper must outlive the wait; if it goes first, the routine still runs
// to its end but its value is dropped.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace game {

template <class T>
class CoroutineWithData {
 public:
  CoroutineWithData(engine::Behaviour& owner, engine::Routine<T> target, std::string name = "CoroutineWithData")
      : coroutine(owner.StartRoutine(std::move(name), Run(this, alive_, std::move(target)))) {}
  CoroutineWithData(const CoroutineWithData&) = delete;
  CoroutineWithData& operator=(const CoroutineWithData&) = delete;

 private:
  // Declared before the fields below: a routine that needs no wait ends while
  // `coroutine` is being initialised and writes `result` at once.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);

 public:
  // The value the routine produced; empty until it ends, and empty if it was stopped.
  std::optional<T> result;
  engine::RoutineHandle coroutine;

 private:
  static engine::Routine<> Run(CoroutineWithData* self, std::weak_ptr<const int> alive,
                               engine::Routine<T> target) {
    T value = co_await std::move(target);
    if (!alive.expired()) self->result = std::move(value);
  }
};

}  // namespace game
