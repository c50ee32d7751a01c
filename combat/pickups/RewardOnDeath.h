#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// Drops a random kill reward on the ground under the vehicle when it dies.
class RewardOnDeath : public engine::Component {
 public:
  engine::Ref<engine::GameObject> rewardInstantiated;

  void GiveReward();
};

}  // namespace game
