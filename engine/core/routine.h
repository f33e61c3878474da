#pragma once
// Step-wise routines as C++20 coroutines. A routine is started on a behaviour by
// name (Behaviour::StartRoutine) and may await:
//   co_await WaitForSeconds(s);          game time, stands still at time scale 0
//   co_await WaitForSecondsRealtime(s);  real time
//   co_await NextFrame();
//   co_await WaitUntil(predicate);       checked once per frame
//   T v = co_await SomeRoutine<T>(...);  a nested routine, which may produce a value
// A wait of s seconds ends on the first frame at which at least s seconds of its
// clock have passed, and never in the frame it began.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Behaviour;

namespace detail {

struct Wait {
  enum class Kind { None, GameTime, RealTime, Frame, Predicate };
  Kind kind = Kind::None;
  double start = 0;
  double seconds = 0;
  std::int64_t frame = 0;
  std::function<bool()> predicate;
};

// One routine started by name; the runner owns it.
struct RoutineState {
  std::string name;
  Behaviour* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;
  Wait wait;
  bool running = false;
  bool stopped = false;
  bool done = false;
  ~RoutineState();
};

// The routine being resumed right now, so awaiters know whom to park.
RoutineState*& CurrentRoutine();
void Park(std::coroutine_handle<> handle, Wait wait);

template <class T>
struct ValueSlot {
  std::optional<T> value;
  void return_value(T v) { value = std::move(v); }
};
template <>
struct ValueSlot<void> {
  void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::ValueSlot<T> {
    std::coroutine_handle<> continuation;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a nested routine runs it at once; the caller resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().continuation = caller;
    return handle_;
  }
  T await_resume() {
    if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return bool(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// Observes a started routine; empty once it has ended or was stopped. Only an
// observer (the routine runs whether or not anyone keeps it), so dropping one
// is fine: the coroutine object itself is what must not be dropped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool Done() const {
    auto s = state_.lock();
    return !s || s->done || s->stopped;
  }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

// Awaitables have constructors (not bare aggregates) so that WaitForSeconds(2)
// builds on every compiler.
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits until a routine started elsewhere has ended.
inline WaitUntil WaitFor(RoutineHandle handle) {
  return WaitUntil{[handle] { return handle.Done(); }};
}

}  // namespace engine
