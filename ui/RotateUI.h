#pragma once

#include "engine/Component.h"

namespace game {

// Turns a widget about its z axis by `speed` degrees a frame at time scale 1; stands still
// while the game is paused.
class RotateUI : public engine::Component {
 public:
  float speed = 0.0f;

 protected:
  void Update() override;
};

}  // namespace game
