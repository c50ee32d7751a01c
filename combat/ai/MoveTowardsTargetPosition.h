#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// A screen-space coin that flies to the coin counter and credits a small random amount when
// it arrives.
class MoveTowardsTargetPosition : public engine::Component {
 public:
  engine::Ref<engine::GameObject> targetPosition;
  float speed = 1.0f;
  int coinsToAdd = 0;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace game
