#pragma once

#include "engine/Component.h"

namespace game {

// Turns a widget about its z axis by `rotationSpeed` degrees every frame, paused or not.
class RotatingUI : public engine::Component {
 public:
  float rotationSpeed = 0.1f;

 protected:
  void Update() override;
};

}  // namespace game
