#include "foundation/WaitAndAnimate.h"

#include "engine/Engine.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {
double GameTime() { return engine::Engine::Current().time().time; }
}  // namespace

void WaitAndAnimate::Start() {
  if (!_animator)
    GameDebugExtensions::LogWarning("WaitAndAnimate has no animator to trigger", this, true);
  StartCoroutine(AnimateOnSchedule());
}

engine::Routine WaitAndAnimate::AnimateOnSchedule() {
  // Each trigger is due at a fixed point from the start, so frame lengths do not add drift.
  double due = GameTime() + waitTime;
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
