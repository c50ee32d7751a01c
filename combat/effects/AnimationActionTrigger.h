#pragma once

#include "engine/Component.h"

namespace game {

// Receives the kill pop-up animation's event. Our animator plays no clips, so the event
// comes `eventTime` seconds after the pop-up was shown, where the clip puts it.
class AnimationActionTrigger : public engine::Component {
 public:
  float eventTime = 1.5f;

  void DisableEnemyKilledPopUp();

 protected:
  void OnEnable() override;

 private:
  engine::Routine PlayClip();
};

}  // namespace game
