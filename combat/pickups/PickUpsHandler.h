#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// On the player's vehicle: the short effects shown when something is picked up, the stunt
// strength the stunt triggers use for this vehicle, and its two launchers' objects.
class PickUpsHandler : public engine::Component {
 public:
  int _forceToAdd = 100000;
  engine::Ref<engine::GameObject> healthPickUpEffect, oilPickUpEffect, companionPickUpEffect;
  engine::Ref<engine::GameObject> bulletShooterObject, missileShooterObject;

  void HealthPickedUpEffectTrigger();
  void OilPickUpEffectTrigger();
  void CompanionPickUpEffectTrigger();
  engine::Routine DisableObject(float timeValue, engine::Ref<engine::GameObject> objectToDisable);

 private:
  void Show(const engine::Ref<engine::GameObject>& effect);
};

}  // namespace game
