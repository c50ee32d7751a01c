/*
 * Ends the run when the player's car enters the finish trigger.
 */
#include "gameplay/coinrun/FinishLine.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/coinrun/GameManager.h"
#include "persistence/Constants.h"

namespace game {

bool IsPlayerCar(const engine::Collider& other) {
  // Prefers the rigidbody's object for the tag check, since a car's colliders may sit on untagged
  // child objects.
  const engine::Rigidbody* body = other.attachedRigidbody();
  const engine::GameObject& car = body ? body->gameObject() : other.gameObject();
  return car.CompareTag(Constants::playerTag);
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  GameManager* run = GameManager::instance();
  if (run && IsPlayerCar(other)) run->MissionComplete();
}

}  // namespace game
