#pragma once

#include "engine/Component.h"

namespace game {

// A coin on the coin-run route: the player's car driving through it counts it and it goes.
class RouteCoin : public engine::Component {
 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
