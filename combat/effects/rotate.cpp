/*
 * Turns the object by its three speeds, scaled by the step's time.
 */
#include "combat/effects/rotate.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void rotate::FixedUpdate() {
  transform().Rotate(glm::vec3(speedX, speedY, speedZ) * engine::Time::deltaTime());
}

}  // namespace game
