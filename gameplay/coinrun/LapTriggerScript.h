#pragma once

#include "engine/Component.h"

namespace game {

// A lap gate of the coin-run route and the gate after it.
class LapTriggerScript : public engine::Component {
 public:
  engine::Ref<LapTriggerScript> nextTrigger;
};

}  // namespace game
