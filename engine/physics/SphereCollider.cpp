/*
 * Holds a sphere's centre and radius, calls ShapeChanged after each new value and gives both to a
 * shape builder on request.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void SphereCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::BuildShape(detail::ShapeBuilder& builder) const {
  builder.Sphere(center_, radius_);
}

}  // namespace engine
