#include "foundation/VectorExtentions.h"

#include <cmath>

namespace game::VectorExtentions {

glm::vec3 ZeroHeight(glm::vec3 vector) {
  vector.y = 0.0f;
  return vector;
}

glm::vec3 SuperSmoothLerp(glm::vec3 currentPos, glm::vec3 targetOldPos, glm::vec3 targetCurrentPos,
                          float time, float speed) {
  const float d = time * speed;
  // A paused frame has no time; the formula divides by it, and its limit is not moving.
  if (d == 0.0f) return currentPos;
  const glm::vec3 f = (targetCurrentPos - targetOldPos) / d;
  return targetCurrentPos - f + (currentPos - targetOldPos + f) * std::exp(-d);
}

}  // namespace game::VectorExtentions
