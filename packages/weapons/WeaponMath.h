#pragma once

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace weapons {

// The rotation that turns +z (forward) onto `forward`, keeping world up where it can.
inline glm::quat LookRotation(glm::vec3 forward) {
  const glm::vec3 direction = glm::normalize(forward);
  const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(direction, up);
}

}  // namespace weapons
