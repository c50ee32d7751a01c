#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace vehicle {
class VehicleController;
}

namespace game {

// Puts a vehicle back where the level placed it each time it is switched on, and hides its
// wheels' effects shortly after its first frame.
class ResetPositionOnEnable : public engine::Component {
 public:
  glm::vec3 initialPosition{0.0f};
  glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine disableParticles();

  engine::Ref<vehicle::VehicleController> controller_;
};

}  // namespace game
