#pragma once

#include "engine/Component.h"

namespace game {

// A marker of the coin-run route, invisible during play.
class Waypoint : public engine::Component {
 protected:
  void Start() override;
};

}  // namespace game
