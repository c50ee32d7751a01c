#pragma once

#include "engine/Component.h"

namespace engine {
class Collider;
}

namespace game {

// True for a collider of the player's car.
bool IsPlayerCar(const engine::Collider& other);

// The end of the coin-run route: the player's car crossing it completes the mission.
class FinishLine : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
