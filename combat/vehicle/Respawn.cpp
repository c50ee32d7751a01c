/*
 * Moves an object whose collider enters the trigger to RespawnNode's position, leaving its
 * rotation and velocity as they were.
 */
#include "combat/vehicle/Respawn.h"

#include "engine/physics/Collider.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

void Respawn::OnTriggerEnter(engine::Collider& other) {
  if (!RespawnNode) {
    GameDebugExtensions::LogWarning("Respawn has no RespawnNode", this, true);
    return;
  }
  other.gameObject().transform().SetPosition(RespawnNode->transform().position());
}

}  // namespace game
