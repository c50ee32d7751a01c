#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/BlockPool.h"

namespace engine {

class Component;
struct RoutineState;

// A timed behaviour written top to bottom as a coroutine and started on a component with
// Component::StartCoroutine. Awaiting another Routine runs it to its end first.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr failure;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
    // Frames come from the block pool: routines start and end all the time.
    static void* operator new(std::size_t bytes) { return detail::PoolAllocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept {
      detail::PoolFree(frame, bytes);
    }
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a nested routine.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
  void await_resume();

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// Lets the starter of a routine ask whether it still runs and stop it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  void Stop();

 private:
  std::weak_ptr<RoutineState> state_;
};

// What a suspended routine waits for.
enum class WaitKind { Frame, GameSeconds, RealSeconds, FixedStep, EndOfFrame, Until };

struct WaitRequest {
  explicit WaitRequest(WaitKind waitKind, double waitSeconds = 0.0,
                       std::function<bool()> waitCondition = {})
      : kind(waitKind), seconds(waitSeconds), condition(std::move(waitCondition)) {}

  WaitKind kind;
  double seconds;
  std::function<bool()> condition;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> routine);
  void await_resume() const noexcept {}
};

// A condition for Wait::Until that owns nothing: gcc 12 destroys a lambda made inside a
// co_await expression twice, so whatever a capture frees would be freed twice. Capture
// `this`, pointers and plain values; keep owned state in members.
template <class F>
concept WaitCondition = std::is_trivially_destructible_v<F> && std::is_invocable_r_v<bool, F&>;

namespace Wait {
// The next frame, after every component's update.
inline WaitRequest Frame() { return WaitRequest(WaitKind::Frame); }
// Seconds of scaled game time: frozen while the time scale is 0.
inline WaitRequest Seconds(double seconds) { return WaitRequest(WaitKind::GameSeconds, seconds); }
// Seconds of real time, whatever the time scale.
inline WaitRequest RealSeconds(double seconds) {
  return WaitRequest(WaitKind::RealSeconds, seconds);
}
// The next fixed (physics) step.
inline WaitRequest FixedStep() { return WaitRequest(WaitKind::FixedStep); }
// The end of this frame, after late update.
inline WaitRequest EndOfFrame() { return WaitRequest(WaitKind::EndOfFrame); }
// Checked every frame after update, from the next frame on.
template <WaitCondition Condition>
WaitRequest Until(Condition condition) {
  return WaitRequest(WaitKind::Until, 0.0, std::function<bool()>(std::move(condition)));
}
}  // namespace Wait

}  // namespace engine
