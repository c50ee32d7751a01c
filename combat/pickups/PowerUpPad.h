#pragma once

#include "engine/Component.h"

namespace game {

// A pad in the arena that offers the player's car a power-up as it drives over: the rocket
// or the shield of its CarController. The pad vanishes when taken and is back 30 s later.
class PowerUpPad : public engine::Component {
 public:
  enum class Kind { Rocket, Shield };
  Kind kind = Kind::Rocket;
  float rearmSeconds = 30.0f;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Show(bool shown);
  engine::Routine Rearm();

  bool taken_ = false;
};

}  // namespace game
