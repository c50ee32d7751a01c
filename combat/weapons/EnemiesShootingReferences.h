#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace weapons {
class WeaponController;
}

namespace game {

// On every enemy car: the weapon objects its spawn group switches on, and the flags the
// cut-scene trigger reads to pick its shot.
class EnemiesShootingReferences : public engine::Component {
 public:
  engine::Ref<engine::GameObject> bulletGameOjectReferences;
  engine::Ref<engine::GameObject> missileGameOjectReferences;
  engine::Ref<weapons::WeaponController> weaponController;
  bool isBoss = false;
  bool isFirstEnemy = false;

  // The object carrying weaponController; null while it is not set.
  engine::GameObject* WeaponControllerGameObject() const;
};

}  // namespace game
