#pragma once

#include "engine/Component.h"

namespace game {

// Turns the showroom's stand about its vertical axis.
class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 25.0f;

 protected:
  void Update() override;
};

}  // namespace game
