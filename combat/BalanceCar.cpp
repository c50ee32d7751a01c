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
// Up vector within 60 degrees of level or below counts as tipped over (a car on its side
// rocks well past the level line); slower than a crawl counts as still.
constexpr float kTippedUp = 0.5f;
constexpr float kStillSpeed = 5.0f;
// A stunt's spin that has come round this close to upright is caught for the landing.
constexpr float kCaughtUp = 0.85f;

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
  if (SpinRunsFree()) {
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

// A stunt's torque turns the car freely; once it is off, the spin runs on until the car has
// come round to nearly upright, and from there it is held level until a wheel is down.
bool BalanceCar::SpinRunsFree() const {
  if (stuntForce_ && stuntForce_->enabled()) return true;
  const GameController* controller = GameController::Instance();
  const bool stunt =
      controller && controller->inStuntState && gameObject().CompareTag(Constants::playerTag);
  return stunt && transform().up().y < kCaughtUp;
}

void BalanceCar::WatchForWedged(float step) {
  const bool still = !body_ || glm::length(body_->velocity()) < kStillSpeed;
  tippedFor_ = transform().up().y < kTippedUp && still ? tippedFor_ + step : 0.0f;
  if (tippedFor_ < tippedResetSeconds) return;
  tippedFor_ = 0.0f;
  PlaceOnWheels(gameObject());
}

}  // namespace game
