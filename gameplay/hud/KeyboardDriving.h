#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class HoldButton;
class SteeringWheelControl;

// The desktop player's controls, through the player's bindings (ControlBindings): the driving
// actions into the player's vehicle, "Fire1", "Fire2" and "Nitro" into the game controller,
// the actions that stand for on-screen buttons ("Health", "Pause", "Reset", "Stunt1".."6")
// as taps on those buttons, and the pointer holding
// an on-screen held button (fire, nitrous) for as long as it stays down, and the on-screen
// steering: the wheel or the steer buttons, whichever scheme the car is set to.
class KeyboardDriving : public engine::Component {
 public:
  // Above this forward speed (metres per second) the reverse key brakes instead.
  float brakeAboveSpeed = 0.5f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Drive();
  void Actions();
  void HoldUnderPointer();
  SteeringWheelControl* Wheel();

  bool bulletDown_ = false;
  bool missileDown_ = false;
  bool healthDown_ = false;
  bool pauseDown_ = false;
  bool resetDown_ = false;
  std::array<bool, 6> stuntKeysDown_{};  // one per HUD stunt button
  engine::Ref<HoldButton> held_;
  engine::Ref<SteeringWheelControl> wheel_;
};

}  // namespace game
