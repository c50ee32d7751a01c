/*
 * Links nested routines and records what a suspended one waits for. Awaiting a Routine stores the
 * parent as the child's continuation and jumps into the child; when the child ends, its final
 * awaiter jumps back, and await_resume rethrows any failure inside the parent. A routine without a
 * parent returns control to whoever resumed it.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  if (auto parent = self.promise().continuation) return parent;
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
  // The child needs the shared state before it runs, because its own waits write through this
  // pointer.
  handle_.promise().state = parent.promise().state;
  handle_.promise().continuation = parent;
  return handle_;
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
}

bool RoutineHandle::IsRunning() const {
  auto state = state_.lock();
  return state && !state->Finished();
}

void RoutineHandle::Stop() {
  if (auto state = state_.lock()) Engine::Current().routines().Stop(*state);
}

void WaitRequest::await_suspend(std::coroutine_handle<Routine::promise_type> routine) {
  RoutineState* state = routine.promise().state;
  Engine& engine = Engine::Current();
  const TimeState& t = engine.time();
  // The scheduler resumes this innermost frame, not the top one.
  state->leaf = routine;
  state->condition = std::move(condition);
  state->sinceFrame = t.frameCount;
  state->sinceFixedStep = t.fixedStepCount;
  state->sinceEpoch = engine.routines().epoch();
  engine.routines().BeginWait(*state, kind);
  // With game time at 10.0, a wait of 2 seconds gives 12.0.
  state->until = (kind == WaitKind::RealSeconds ? t.realtime : t.time) + seconds;
}

}  // namespace engine
