#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;

  // A player's tap. Refused, with no click, while the button can't be operated.
  bool Press();
};

}  // namespace engine
