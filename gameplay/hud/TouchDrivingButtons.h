#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The on-screen steering, throttle and brake show while the player drives by touch or mouse:
// a driving key or a gamepad's stick or triggers hides them, the next touch or click brings
// them back.
class TouchDrivingButtons : public engine::Component {
 public:
  engine::Ref<engine::GameObject> buttons;  // the group of them

 protected:
  void Update() override;
};

}  // namespace game
