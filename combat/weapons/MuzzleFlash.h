#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"

namespace game {

// Flashes a launcher's muzzle at every shot it fires: on the launcher's object, `flash` a
// short particle effect at the muzzle, started again from its first frame by each shot.
class MuzzleFlash : public engine::Component {
 public:
  engine::Ref<engine::GameObject> flash;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show();

  engine::ListenerId shot_ = 0;
};

}  // namespace game
