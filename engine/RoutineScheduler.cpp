/*
 * Drives coroutines from suspension to suspension. Start runs a routine up to its first wait, the
 * wait registers itself through BeginWait, and one of the three resume passes later picks it up
 * when its condition holds. A routine that ends or is stopped has its frame destroyed at once, or
 * after it next suspends if it is running, while its state stays listed until Sweep. The running
 * flag, the waiting flag and the per-kind counters must stay in step, so change them through these
 * methods.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {
// Frame times are sums of float steps; without a little slack a wait of exactly one second
// could miss the frame that reaches it.
constexpr double kTimeSlack = 1e-6;

// Must run before Destroy, since the exception lives in the top frame's promise. Looking at the
// top is enough: a nested failure is rethrown into its parent and arrives here unless some routine
// catches it.
void ReportFailure(const RoutineState& state) {
  if (!state.top.done() || !state.top.promise().failure) return;
  std::string what = "unknown error";
  try {
    std::rethrow_exception(state.top.promise().failure);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string owner = state.owner ? state.owner->gameObject().name : "?";
  Log::Error("A routine on '" + owner + "' stopped with an error: " + what);
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& state : routines_) {
    state->running = false;
    Destroy(*state);
  }
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component& owner, Routine routine) {
  auto state = std::allocate_shared<RoutineState>(detail::PoolAllocator<RoutineState>());
  state->owner = &owner;
  state->top = routine.Release();
  state->leaf = state->top;
  // An empty routine is returned already finished and is never listed.
  if (!state->top) return state;
  state->top.promise().state = state.get();
  routines_.push_back(state);
  Resume(*state);
  return state;
}

void RoutineScheduler::Stop(RoutineState& state) {
  state.stopped = true;
  Destroy(state);
}

void RoutineScheduler::BeginWait(RoutineState& state, WaitKind kind) {
  state.kind = kind;
  state.waiting = true;
  ++waiters_[static_cast<std::size_t>(kind)];
}

void RoutineScheduler::EndWait(RoutineState& state) {
  if (!state.waiting) return;
  state.waiting = false;
  --waiters_[static_cast<std::size_t>(state.kind)];
}

void RoutineScheduler::Resume(RoutineState& state) {
  // The old wait is uncounted before resuming because the routine may begin another wait, of a
  // different kind, before resume() returns.
  EndWait(state);
  state.running = true;
  state.leaf.resume();
  state.running = false;
  ReportFailure(state);
  // This also completes a Stop made by the routine on itself: Destroy did nothing while it was
  // running, but stopped was already set.
  if (state.Finished()) Destroy(state);
}

void RoutineScheduler::Destroy(RoutineState& state) {
  if (state.running || !state.top) return;
  EndWait(state);
  auto top = state.top;
  // The handles are cleared before the frame is destroyed, so if a local's destructor stops this
  // same routine, the inner Destroy finds no top and returns. Nested frames go too, as their
  // Routine objects live in the frame awaiting them.
  state.top = {};
  state.leaf = {};
  state.stopped = true;
  top.destroy();
}

template <class Ready>
void RoutineScheduler::ResumePass(std::initializer_list<WaitKind> kinds, Ready ready) {
  // The epoch advances even when nobody waits, so every pass has its own number.
  ++epoch_;
  std::size_t waiting = 0;
  for (WaitKind kind : kinds) waiting += waiters_[static_cast<std::size_t>(kind)];
  if (waiting == 0) return;
  // The count is taken up front, so routines started during the pass are not visited by it.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // States stay alive until Sweep, even if a resume adds routines and moves the vector.
    RoutineState* state = routines_[i].get();
    if (!state->waiting || state->running || state->Finished()) continue;
    if (ready(*state)) Resume(*state);
  }
}

void RoutineScheduler::ResumeFixedStep() {
  const std::uint64_t step = Engine::Current().time().fixedStepCount;
  ResumePass({WaitKind::FixedStep}, [step](const RoutineState& s) {
    return s.kind == WaitKind::FixedStep && step > s.sinceFixedStep;
  });
}

void RoutineScheduler::ResumeFrame() {
  const TimeState& t = Engine::Current().time();
  ResumePass({WaitKind::Frame, WaitKind::GameSeconds, WaitKind::RealSeconds, WaitKind::Until},
             [&t](const RoutineState& s) {
               // A wait begun in frame 12 is not looked at before frame 13, so even a wait of zero
               // seconds lasts until the next frame.
               if (t.frameCount <= s.sinceFrame) return false;
               switch (s.kind) {
                 case WaitKind::Frame:
                   return true;
                 case WaitKind::GameSeconds:
                   return t.time + kTimeSlack >= s.until;
                 case WaitKind::RealSeconds:
                   return t.realtime + kTimeSlack >= s.until;
                 case WaitKind::Until:
                   return !s.condition || s.condition();
                 default:
                   return false;
               }
             });
}

void RoutineScheduler::ResumeEndOfFrame() {
  // This is the number ResumePass is about to assign. If it is 8, a routine that waited earlier
  // has at most 7 and resumes, while one that waits again during the pass records 8 and is left
  // for the next end of frame.
  const std::uint64_t pass = epoch_ + 1;
  ResumePass({WaitKind::EndOfFrame}, [pass](const RoutineState& s) {
    return s.kind == WaitKind::EndOfFrame && s.sinceEpoch < pass;
  });
}

// Call it only between passes: ResumePass indexes the vector up to a count taken earlier, and
// erasing would shift or shorten it.
void RoutineScheduler::Sweep() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
    return s->Finished() && !s->running && !s->top;
  });
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const auto& s) { return !s->Finished(); }));
}

}  // namespace engine
