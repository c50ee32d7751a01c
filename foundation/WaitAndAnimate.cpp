#include "foundation/WaitAndAnimate.h"

#include "engine/Engine.h"
#include "foundation/AnimateSchedule.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

// The timer lives on the animator's object, so it runs exactly while a trigger can fire.
void WaitAndAnimate::Start() {
  if (!_animator) {
    GameDebugExtensions::LogWarning("WaitAndAnimate has no animator to trigger", this, true);
    return;
  }
  auto& schedule = _animator->gameObject().AddComponent<AnimateSchedule>();
  schedule.Begin(*this, engine::Engine::Current().time().time + waitTime, repeateTime);
  schedule_ = engine::Ref<AnimateSchedule>(&schedule);
}

void WaitAndAnimate::OnDestroy() {
  if (AnimateSchedule* schedule = schedule_.get()) engine::Destroy(*schedule);
}

void WaitAndAnimate::Animate() {
  if (_animator && _animator->gameObject().activeInHierarchy()) _animator->SetTrigger("Animate");
}

}  // namespace game
