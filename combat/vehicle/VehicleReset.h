#pragma once

#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

namespace game {

// Sets a vehicle back on its wheels, heading kept, at the nearest point of the navigation
// mesh (clear of obstacles) and just above the ground there, with its motion stopped.
void PlaceOnWheels(engine::GameObject& vehicle);

// More than 15 m from the navigation mesh: thrown out of the arena (over or through a wall).
bool OffTheDrivableGround(glm::vec3 position);

// The rotation with the same heading, standing level on its wheels.
glm::quat Upright(glm::quat rotation);

}  // namespace game
