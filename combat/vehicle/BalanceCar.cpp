#include "combat/vehicle/BalanceCar.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/vehicle/VehicleReset.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/level/GameController.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr float kGroundedAngularDrag = 0.1f;
// Up vector within 60 degrees of level or below counts as tipped over (a car on its side
// rocks well past the level line); slower than a crawl counts as still.
constexpr float kTippedUp = 0.5f;
constexpr float kStillSpeed = 5.0f;
// A stunt's spin that has come round this close to upright is caught for the landing; one
// that has died away (radians per second) before that, on a roof or a side, is over.
constexpr float kCaughtUp = 0.85f;
constexpr float kSpinning = 1.0f;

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
  const bool grounded = AnyWheelGrounded();
  WatchForWedged(step);
  WatchForLost(step, grounded);
  if (grounded) {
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
// come round to nearly upright, and from there it is held level until a wheel is down. A car
// that came down on its roof or side stops spinning there, and is righted like any other.
bool BalanceCar::SpinRunsFree() const {
  if (stuntForce_ && stuntForce_->enabled()) return true;
  const GameController* controller = GameController::Instance();
  const bool stunt =
      controller && controller->inStuntState && gameObject().CompareTag(Constants::playerTag);
  const bool spinning = body_ && glm::length(body_->angularVelocity()) > kSpinning;
  return stunt && spinning && transform().up().y < kCaughtUp;
}

void BalanceCar::WatchForWedged(float step) {
  const bool still = !body_ || glm::length(body_->velocity()) < kStillSpeed;
  tippedFor_ = transform().up().y < kTippedUp && still ? tippedFor_ + step : 0.0f;
  if (tippedFor_ < tippedResetSeconds) return;
  tippedFor_ = 0.0f;
  PlaceOnWheels(gameObject());
}

// Off the drivable ground with no wheel on anything (fallen out of the arena), a car is brought
// back as a wedged one is; only a falling car is looked up on the navigation mesh.
void BalanceCar::WatchForLost(float step, bool grounded) {
  const bool lost = !grounded && OffTheDrivableGround(transform().position());
  lostFor_ = lost ? lostFor_ + step : 0.0f;
  if (lostFor_ < tippedResetSeconds) return;
  lostFor_ = 0.0f;
  PlaceOnWheels(gameObject());
}

}  // namespace game
