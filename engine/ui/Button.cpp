/*
 * Invokes the click listeners within a PlayerAct's scope, provided the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/replay/PlayerActions.h"

namespace engine {

bool Button::Press() {
  if (!IsInteractable()) return false;
  const PlayerAct act("Button.Press", *this);
  onClick.Invoke();
  return true;
}

}  // namespace engine
