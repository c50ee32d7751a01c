/*
 * Stores the box settings and reports each change through ShapeChanged, so that BuildShape gets to
 * describe the new box.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/ShapeBuilder.h"

namespace engine {

void BoxCollider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::BuildShape(detail::ShapeBuilder& builder) const { builder.Box(center_, size_); }

}  // namespace engine
