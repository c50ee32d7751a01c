#pragma once

#include "engine/Component.h"

namespace game {

// Destroys its object LifeTime game seconds after its first frame.
class TimeToLive : public engine::Component {
 public:
  float LifeTime = 0.0f;

 protected:
  void Start() override;
};

}  // namespace game
