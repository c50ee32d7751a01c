#include "combat/BalanceCar.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/VehicleReset.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/GameController.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr float kGroundedAngularDrag = 0.1f;
// Up vector this close to level or below counts as tipped over; slower than this is still.
constexpr float kTippedUp = 0.25f;
constexpr float kStillSpeed = 2.0f;

}  // namespace

void BalanceCar::Start() {
  startingCarRotation = transform().rotation();
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>())
    wheelColliders.emplace_back(wheel);
  body_ = GetComponent<engine::Rigidbody>();
  stuntForce_ = GetComponent<engine::ConstantForce>();
}

void BalanceCar::FixedUpdate() {
  const float step = engine::Time::deltaTime();
  WatchForWedged(step);
  if (AnyWheelGrounded()) {
    if (body_) body_->SetAngularDrag(kGroundedAngularDrag);
    return;
  }
  // A stunt's spin is left to run free until a wheel is down again.
  if (StuntRunning()) {
    if (body_) body_->SetAngularDrag(kGroundedAngularDrag);
    return;
  }
  if (speed <= 0.0f) return;
  if (body_) body_->SetAngularDrag(static_cast<float>(angularDrag));
  const glm::quat current = transform().rotation();
  transform().SetRotation(glm::slerp(current, Upright(current), std::min(1.0f, step * speed)));
}

bool BalanceCar::AnyWheelGrounded() const {
  for (const auto& wheel : wheelColliders)
    if (wheel && wheel->isGrounded()) return true;
  return false;
}

bool BalanceCar::StuntRunning() const {
  if (stuntForce_ && stuntForce_->enabled()) return true;
  const GameController* controller = GameController::Instance();
  return controller && controller->inStuntState && gameObject().CompareTag(Constants::playerTag);
}

void BalanceCar::WatchForWedged(float step) {
  const bool still = !body_ || glm::length(body_->velocity()) < kStillSpeed;
  tippedFor_ = transform().up().y < kTippedUp && still ? tippedFor_ + step : 0.0f;
  if (tippedFor_ < tippedResetSeconds) return;
  tippedFor_ = 0.0f;
  PlaceOnWheels(gameObject());
}

}  // namespace game
