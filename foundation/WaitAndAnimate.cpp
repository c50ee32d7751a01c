#include "foundation/WaitAndAnimate.h"

#include <cmath>

#include "engine/Engine.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {
double GameTime() { return engine::Engine::Current().time().time; }
}  // namespace

void WaitAndAnimate::Start() {
  if (!_animator)
    GameDebugExtensions::LogWarning("WaitAndAnimate has no animator to trigger", this, true);
  started_ = true;
  firstDue_ = GameTime() + waitTime;
  StartCoroutine(AnimateOnSchedule());
}

// Hiding the object stopped the routine; the schedule goes on from where it stands now.
void WaitAndAnimate::OnEnable() {
  if (started_) StartCoroutine(AnimateOnSchedule());
}

// The first trigger time of the schedule that has not passed yet.
double WaitAndAnimate::NextDue() const {
  const double now = GameTime();
  if (now <= firstDue_) return firstDue_;
  if (repeateTime <= 0.0f) return now;
  const double periods = std::ceil((now - firstDue_) / repeateTime);
  return firstDue_ + periods * repeateTime;
}

engine::Routine WaitAndAnimate::AnimateOnSchedule() {
  // Each trigger is due at a fixed point from the start, so frame lengths do not add drift.
  double due = NextDue();
  for (;;) {
    co_await engine::Wait::Seconds(due - GameTime());
    Animate();
    due += repeateTime;
  }
}

void WaitAndAnimate::Animate() {
  if (_animator && _animator->gameObject().activeInHierarchy()) _animator->SetTrigger("Animate");
}

}  // namespace game
