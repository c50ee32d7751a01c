#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

// The level grid of the levels mode: opens the levels won so far in the selected arena,
// preselects the newest one, stores the player's pick and starts the level.
class LevelSelection : public engine::Component {
 public:
  engine::Ref<engine::GameObject> vehicleSelectionPanel;
  std::vector<engine::Ref<engine::Button>> levelButtons;
  std::vector<engine::Ref<engine::GameObject>> levelButtonsLockImages;
  std::vector<engine::Ref<engine::GameObject>> levelButtonsOutlineImages;
  float wait = 0.01f;  // between steps of the button animation

  void CheckUnlockLevels();
  void SelectLevel(int i);
  void Play();
  void Back();
  engine::Routine ButtonsAnim();

 protected:
  void OnEnable() override { CheckUnlockLevels(); }

 private:
  void ShowOutline(int level);
  void ScaleButtons(float scale);
};

}  // namespace game
