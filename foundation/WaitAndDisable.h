#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace game {

// Switches its object off waitTime seconds after each switch-on; a re-enable restarts the
// full delay.
class WaitAndDisable : public engine::Component {
 public:
  engine::Event<> onDisable;
  engine::Event<> onEnable;
  float waitTime = 0.0f;
  bool isRealtime = false;

  // Until the tutorial is done, shows the gameplay gift panel in place of the HUD.
  void CheckForTutorialLevel();

 protected:
  void OnEnable() override;

 private:
  engine::Routine DisableAfterWait();

  engine::RoutineHandle delayRoutine_;
};

}  // namespace game
