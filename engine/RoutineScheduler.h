#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

struct RoutineState {
  Component* owner = nullptr;
  std::coroutine_handle<Routine::promise_type> top;
  std::coroutine_handle<> leaf;  // the innermost nested routine, resumed next
  WaitKind kind = WaitKind::Frame;
  double until = 0.0;
  std::function<bool()> condition;
  std::int64_t sinceFrame = 0;
  std::uint64_t sinceFixedStep = 0;
  std::uint64_t sinceEpoch = 0;
  bool running = false;
  bool stopped = false;
  bool waiting = false;  // counted in the scheduler's waiters of `kind`

  bool Finished() const { return stopped || !top || top.done(); }
};

// Runs the routines of all components, in the order they were started.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  std::shared_ptr<RoutineState> Start(Component& owner, Routine routine);
  void Stop(RoutineState& state);

  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();
  // Frees the frames of finished and stopped routines.
  void Sweep();

  std::size_t RunningCount() const;
  std::uint64_t epoch() const { return epoch_; }
  // Called by a routine as it suspends on a wait.
  void BeginWait(RoutineState& state, WaitKind kind);

 private:
  template <class Ready>
  void ResumePass(std::initializer_list<WaitKind> kinds, Ready ready);
  void EndWait(RoutineState& state);
  void Resume(RoutineState& state);
  void Destroy(RoutineState& state);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::uint64_t epoch_ = 0;
  std::array<std::size_t, 6> waiters_{};  // suspended routines per WaitKind
};

}  // namespace engine
