#pragma once

#include "engine/Component.h"

namespace engine {

// Base of the widgets a player can operate.
class Selectable : public Component {
 public:
  bool interactable = true;

  // Whether a tap or a keystroke reaches the widget now.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
