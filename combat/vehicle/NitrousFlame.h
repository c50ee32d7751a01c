#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The flames out of a car's exhausts while it burns nitrous: on the car's object, with its
// VehicleController, `flames` looping particle effects that play while the car boosts.
class NitrousFlame : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> flames;

 protected:
  void Update() override;
};

}  // namespace game
