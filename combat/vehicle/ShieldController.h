#pragma once

#include <functional>

#include "engine/Component.h"

namespace game {

// The shield power-up's effect object: it stays up for its time, then tells its owner and
// switches itself off.
class ShieldController : public engine::Component {
 public:
  bool isStartTime = false;  // the timer runs
  float time = 10.0f;        // seconds left
  std::function<void()> isShieldDeactive;

  void ShieldTimer(std::function<void()> callback);

 private:
  engine::Routine CountDown();

  engine::RoutineHandle countDown_;
};

}  // namespace game
