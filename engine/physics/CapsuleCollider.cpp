/*
 * Stores the capsule settings, reports each change through ShapeChanged, and describes the result
 * in BuildShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void CapsuleCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::BuildShape(detail::ShapeBuilder& builder) const {
  // The axis goes over as a plain index, so Direction::Y arrives as 1.
  builder.Capsule(center_, radius_, height_, static_cast<int>(direction_));
}

}  // namespace engine
