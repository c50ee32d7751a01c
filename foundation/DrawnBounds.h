#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The corners, in world space, of the box round each mesh drawn in an object's tree (its
// shown renderers only): what a camera must keep in view to show the whole object.
std::vector<glm::vec3> DrawnCorners(const engine::GameObject& root);

}  // namespace game
