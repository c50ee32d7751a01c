#include "foundation/AnimateSchedule.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/WaitAndAnimate.h"

namespace game {
namespace {
double GameTime() { return engine::Engine::Current().time().time; }
}  // namespace

void AnimateSchedule::Begin(WaitAndAnimate& owner, double firstDue, float repeateTime) {
  owner_ = engine::Ref<WaitAndAnimate>(&owner);
  firstDue_ = firstDue;
  repeateTime_ = repeateTime;
  if (gameObject().activeInHierarchy()) StartCoroutine(Run());
}

// Hiding the animator's object stopped the routine; the schedule goes on from where it
// stands now.
void AnimateSchedule::OnEnable() {
  if (owner_) StartCoroutine(Run());
}

// The first trigger time of the schedule that has not passed yet.
double AnimateSchedule::NextDue() const {
  const double now = GameTime();
  if (now <= firstDue_) return firstDue_;
  if (repeateTime_ <= 0.0f) return now;
  const double periods = std::ceil((now - firstDue_) / repeateTime_);
  return firstDue_ + periods * repeateTime_;
}

engine::Routine AnimateSchedule::Run() {
  // Each trigger is due at a fixed point from the start, so frame lengths do not add drift.
  double due = NextDue();
  for (;;) {
    co_await engine::Wait::Seconds(due - GameTime());
    if (!owner_) co_return;
    owner_->Animate();
    due += repeateTime_;
  }
}

}  // namespace game
