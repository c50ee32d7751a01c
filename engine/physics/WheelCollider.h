#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A wheel of a vehicle: a suspension ray cast down from the object's position. The vehicle
// that owns the body simulates it and fills in the contact state and the pose. Scaling the
// wheel's object shrinks it (a popped tyre rides on its rim).
class WheelCollider final : public Collider {
 public:
  WheelCollider() = default;
  // A copy starts unsimulated, off the ground.
  WheelCollider(const WheelCollider& other);

  float radius = 0.35f;
  float suspensionDistance = 0.3f;    // metres of travel below the object's position
  float suspensionSpring = 35000.0f;  // newtons per metre
  float suspensionDamper = 4500.0f;   // newton seconds per metre
  float motorTorque = 0.0f;           // newton metres, negative backwards
  float brakeTorque = 0.0f;           // newton metres
  float steerAngle = 0.0f;            // degrees about the object's up, positive to the right

  // The radius after the object's scale.
  float effectiveRadius() const;
  bool isGrounded() const { return grounded_; }
  // The wheel's centre and rotation (steering and spin) as last simulated.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

  // Written by the vehicle simulating the wheel.
  void SetSimulatedState(bool grounded, glm::vec3 position, glm::quat rotation);

 protected:
  void OnDisable() override;

 private:
  void BuildShape(detail::ShapeBuilder& builder) const override;

  bool grounded_ = false;
  bool simulated_ = false;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
