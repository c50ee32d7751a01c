#pragma once

#include <glm/vec3.hpp>

namespace game::VectorExtentions {

glm::vec3 ZeroHeight(glm::vec3 vector);
// Follows a moving target smoothly, frame-rate independent. With no time (or speed) it stays
// at currentPos.
glm::vec3 SuperSmoothLerp(glm::vec3 currentPos, glm::vec3 targetOldPos, glm::vec3 targetCurrentPos,
                          float time, float speed);

}  // namespace game::VectorExtentions
