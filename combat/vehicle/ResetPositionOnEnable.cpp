/*
 * Records the object's pose in Awake and writes it back on each OnEnable. Awake has to come first,
 * or the car would be sent to the world's origin. Start then waits 0.4 seconds and hides the first
 * child of each wheel that has one.
 */
#include "combat/vehicle/ResetPositionOnEnable.h"

#include "engine/GameObject.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

constexpr double kParticlesSeconds = 0.4;

}  // namespace

void ResetPositionOnEnable::Awake() {
  initialPosition = transform().position();
  initialRotation = transform().rotation();
}

void ResetPositionOnEnable::OnEnable() {
  transform().SetPosition(initialPosition);
  transform().SetRotation(initialRotation);
}

void ResetPositionOnEnable::Start() {
  controller_ = GetComponent<vehicle::VehicleController>();
  StartCoroutine(disableParticles());
}

engine::Routine ResetPositionOnEnable::disableParticles() {
  co_await engine::Wait::Seconds(kParticlesSeconds);
  // Tested after the wait, as the controller may have gone in the meantime.
  if (!controller_) co_return;
  for (engine::WheelCollider* wheel : controller_->wheels())
    if (wheel->gameObject().childCount() > 0) wheel->gameObject().GetChild(0).SetActive(false);
}

}  // namespace game
