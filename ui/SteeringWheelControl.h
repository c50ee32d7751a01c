#pragma once

#include "engine/ui/Selectable.h"

namespace vehicle {
enum class InputMode;
}

namespace game {

// The on-screen wheel of the steering-wheel scheme: held and dragged sideways, it steers by
// how far the pointer is from its centre. It takes the place of the left and right buttons.
class SteeringWheelControl : public engine::Selectable {
 public:
  // Shows the wheel for the steering-wheel scheme and its sibling steer buttons for touch buttons.
  void ShowFor(vehicle::InputMode mode);
  bool held() const;
  // −1 (full left) to 1 (full right) while held, 0 otherwise.
  float Steering() const;
};

}  // namespace game
