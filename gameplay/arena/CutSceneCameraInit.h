#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class AIGroup;

// A trigger volume in a level: the player driving in switches on its spawn groups, and a
// vehicle passing close to its centre gets one cut-scene shot per life.
class CutSceneCameraInit final : public engine::Component {
 public:
  // Carries a CutSceneCameraController; off until the shot starts.
  engine::Ref<engine::GameObject> cameraObject;
  std::vector<engine::Ref<AIGroup>> EnemyInstantiatorToEnable;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
