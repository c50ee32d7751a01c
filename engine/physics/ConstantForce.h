#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"

namespace engine {

// Pushes the Rigidbody of its object on every physics step while enabled.
class ConstantForce : public Component {
 public:
  glm::vec3 force{0.0f};          // world axes
  glm::vec3 relativeForce{0.0f};  // the object's axes
  glm::vec3 torque{0.0f};
  glm::vec3 relativeTorque{0.0f};

 protected:
  void FixedUpdate() override;

 private:
  bool warned_ = false;
};

}  // namespace engine
