#include "engine/render/Frustum.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each side is where a clip coordinate meets w: rows of the matrix added or taken away.
  const glm::mat4 rows = glm::transpose(viewProjection);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<std::size_t>(axis * 2)] = rows[3] + rows[axis];
    planes_[static_cast<std::size_t>(axis * 2 + 1)] = rows[3] - rows[axis];
  }
  for (glm::vec4& plane : planes_) plane /= std::max(glm::length(glm::vec3(plane)), 1e-12f);
}

bool Frustum::Touches(glm::vec3 centre, float radius) const {
  for (const glm::vec4& plane : planes_)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

BoundingSphere BoundingSphere::Of(glm::vec3 low, glm::vec3 high, const glm::mat4& matrix) {
  const glm::vec3 centre = glm::vec3(matrix * glm::vec4((low + high) * 0.5f, 1.0f));
  // Each axis of the box, as the matrix stretches it.
  const glm::vec3 half = (high - low) * 0.5f;
  const glm::vec3 reach = glm::abs(glm::vec3(matrix[0]) * half.x) +
                          glm::abs(glm::vec3(matrix[1]) * half.y) +
                          glm::abs(glm::vec3(matrix[2]) * half.z);
  return {centre, glm::length(reach)};
}

}  // namespace engine
