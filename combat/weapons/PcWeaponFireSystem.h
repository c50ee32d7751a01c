#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace weapons {
class WeaponController;
}

namespace game {

// Desktop firing: "Fire1" shoots the selected weapon, "Fire2" cycles the weapons.
class PcWeaponFireSystem : public engine::Component {
 public:
  engine::Ref<weapons::WeaponController> weapon;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
