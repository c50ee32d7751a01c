#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Decorates the arena choice: an arena opens once three levels of the one before it are won,
// and each shows how many of its levels are won.
class EnvironmentSelectionUiController : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> levelsCount;
  std::vector<engine::Ref<engine::Button>> environmentSelectionBtns;
  // Entry i - 1 is the lock of arena i; arena 0 has none.
  std::vector<engine::Ref<engine::GameObject>> lockImages;

  // The unlock counter an arena's predecessor needs for it to open.
  static constexpr int kUnlockCounterToOpenNext = 4;

 protected:
  void OnEnable() override;
};

}  // namespace game
