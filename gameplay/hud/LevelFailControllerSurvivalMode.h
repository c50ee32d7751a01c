#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// The survival result panel: counts the kills and the survival reward up on screen, with
// the panel's buttons hidden until the counters are done. The reward itself is paid at the
// loss (see GameController::LevelFail), so leaving the panel early loses nothing.
class LevelFailControllerSurvivalMode : public engine::Component {
 public:
  static int RewardFor(int kills);

  engine::Ref<engine::Text> killsText;
  engine::Ref<engine::Text> totalRewardText;
  // How the reward adds up, once counted.
  engine::Ref<engine::Text> sumText;
  std::vector<engine::Ref<engine::GameObject>> oobjectsToDisable;

 protected:
  void OnEnable() override;

 private:
  engine::Routine RunCounters();
  engine::Routine CountUpTo(const engine::Ref<engine::Text>& label, int target);
  void ShowObjects(bool visible) const;

  int kills_ = 0;
  int reward_ = 0;
  float counter_ = 0.0f;
};

}  // namespace game
