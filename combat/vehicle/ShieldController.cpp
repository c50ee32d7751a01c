/*
 * Counts the shield's seconds down frame by frame, then calls the owner back and switches the
 * object off.
 */
#include "combat/vehicle/ShieldController.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {
namespace {

constexpr float kShieldSeconds = 10.0f;

}  // namespace

void ShieldController::ShieldTimer(std::function<void()> callback) {
  isShieldDeactive = std::move(callback);
  time = kShieldSeconds;
  isStartTime = true;
  // Without this a second call would leave two countdowns taking time off the same field.
  countDown_.Stop();
  countDown_ = StartCoroutine(CountDown());
}

engine::Routine ShieldController::CountDown() {
  while (time > 0.0f) {
    co_await engine::Wait::Frame();
    time -= engine::Time::deltaTime();
  }
  isStartTime = false;
  if (isShieldDeactive) isShieldDeactive();
  gameObject().SetActive(false);
}

}  // namespace game
