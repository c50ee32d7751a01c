#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

namespace game {

// Swings its object's heading by `curve` over time, scaled by `speed`; it stays upright.
class Rotator : public engine::Component {
 public:
  engine::AnimationCurve curve;
  float speed = 1.0f;
  float time = 0.0f;

 protected:
  void Update() override;
};

}  // namespace game
