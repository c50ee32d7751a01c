#pragma once

#include "engine/Component.h"

namespace game {

// Spins its object about its local axes, in degrees per second, every physics step.
class rotate : public engine::Component {
 public:
  float speedX = 10.0f;
  float speedY = 10.0f;
  float speedZ = 10.0f;

 protected:
  void FixedUpdate() override;
};

}  // namespace game
