#pragma once

#include <functional>

namespace engine {

// A short buzz of the player's device (a gamepad's rumble in the window). Headless it only
// counts, so tests can see it.
class Handheld {
 public:
  static void Vibrate();
  static int vibrations();
  // Where a buzz goes; empty for nowhere.
  static void SetMotor(std::function<void()> motor);
};

}  // namespace engine
