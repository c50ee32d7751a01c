#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"

namespace engine {

WheelCollider::WheelCollider(const WheelCollider& other)
    : Collider(other),
      radius(other.radius),
      suspensionDistance(other.suspensionDistance),
      suspensionSpring(other.suspensionSpring),
      suspensionDamper(other.suspensionDamper),
      motorTorque(other.motorTorque),
      brakeTorque(other.brakeTorque),
      steerAngle(other.steerAngle) {}

// The world matrix's second column is the turned up axis times the y scale; taken from the
// pose alone it is the same number, without building the matrix.
float WheelCollider::effectiveRadius() const {
  const Transform::Pose pose = transform().WorldPose();
  return radius * glm::length(glm::vec3(glm::mat3_cast(pose.rotation)[1]) * pose.scale.y);
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  if (simulated_) {
    position = position_;
    rotation = rotation_;
    return;
  }
  position = transform().position() - transform().up() * suspensionDistance;
  rotation = transform().rotation();
}

void WheelCollider::SetSimulatedState(bool grounded, glm::vec3 position, glm::quat rotation) {
  grounded_ = grounded;
  simulated_ = true;
  position_ = position;
  rotation_ = rotation;
}

void WheelCollider::OnDisable() {
  Collider::OnDisable();
  grounded_ = false;
  simulated_ = false;
}

// A wheel is a suspension ray, not a shape.
void WheelCollider::BuildShape(detail::ShapeBuilder& /*builder*/) const {}

}  // namespace engine
