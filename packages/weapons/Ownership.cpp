/*
 * Answers who owns an object by walking up its parents.
 */
#include "packages/weapons/Ownership.h"

#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace weapons {

engine::GameObject& FindOwnerVehicle(engine::GameObject& object) {
  engine::GameObject* vehicle = nullptr;
  engine::GameObject* root = &object;
  for (engine::GameObject* o = &object; o; o = o->parent()) {
    // Each body found higher up replaces the last: for a turret with a body on a car with one,
    // under a plain group, the car wins.
    if (o->GetComponent<engine::Rigidbody>()) vehicle = o;
    root = o;
  }
  return vehicle ? *vehicle : *root;
}

bool BelongsTo(const engine::GameObject& object, const engine::GameObject* vehicle) {
  if (!vehicle) return false;
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (o == vehicle) return true;
  return false;
}

}  // namespace weapons
