#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace vehicle {
class VehicleController;
}

namespace game {

// A one-shot stunt trigger with its own torque: the first time the player's car drives
// through, it is turned for about 60 frames.
class StuntPerformer : public engine::Component {
 public:
  bool stuntCompletedFlag = false;
  glm::vec3 forceToApply{0.0f, 180000.0f, 0.0f};
  float tpsRotationDamping = 0.0f;
  float tpsHeightDamping = 0.0f;
  glm::vec3 initialComPosition{0.0f};

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Perform(engine::Ref<vehicle::VehicleController> car);
  bool running_ = false;
};

}  // namespace game
