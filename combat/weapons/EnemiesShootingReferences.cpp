/*
 * Gives callers the object that carries the referenced weapon controller, looked up afresh on each
 * call.
 */
#include "combat/weapons/EnemiesShootingReferences.h"

#include "packages/weapons/WeaponController.h"

namespace game {

engine::GameObject* EnemiesShootingReferences::WeaponControllerGameObject() const {
  weapons::WeaponController* controller = weaponController.get();
  return controller ? &controller->gameObject() : nullptr;
}

}  // namespace game
