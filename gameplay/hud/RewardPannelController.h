#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// The first-level gift panel: the claim button hands out a starter set of consumables and
// the panel gives the HUD back after a short celebration.
class RewardPannelController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> confetiObject;
  engine::Ref<engine::GameObject> claimButton;
  // Says what the gift holds.
  engine::Ref<engine::Text> contentsText;

  void ClaimPannel();

 protected:
  void OnEnable() override;

 private:
  engine::Routine CloseAfterCelebration();
};

}  // namespace game
