#pragma once

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Rigidbody;
class WheelCollider;
class ConstantForce;
}  // namespace engine

namespace game {

// Turns a vehicle upright, heading kept, while none of its wheels touches the ground: in a
// jump, and equally on its side or roof, where no wheel reaches the ground either. A vehicle
// that still lies tipped over and nearly still after tippedResetSeconds (wedged, say) is set
// back on its wheels nearby, and so is one that has been off the drivable ground that long with
// no wheel down (fallen out of the arena). A stunt's spin runs free until it has come round to
// nearly upright, and is then held level for the landing; one that dies away on a roof or a side
// ends there, and the car is righted.
class BalanceCar : public engine::Component {
 public:
  glm::quat startingCarRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
  float speed = 0.0f;  // righting rate; 0 switches the righting off
  int angularDrag = 20;
  bool isGrounded = false;
  float tippedResetSeconds = 3.0f;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  bool AnyWheelGrounded() const;
  bool SpinRunsFree() const;
  void WatchForWedged(float step);
  void WatchForLost(float step, bool grounded);

  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<engine::ConstantForce> stuntForce_;
  float tippedFor_ = 0.0f;
  float lostFor_ = 0.0f;
};

}  // namespace game
