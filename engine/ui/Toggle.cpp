/*
 * Stores the new state before telling listeners, so they read it already changed; a press takes
 * the same path.
 */
#include "engine/ui/Toggle.h"

#include "engine/replay/PlayerActions.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  onValueChanged.Invoke(on);
}

bool Toggle::Press() {
  if (!IsInteractable()) return false;
  const PlayerAct act("Toggle.Press", *this);
  SetIsOn(!isOn_);
  return true;
}

}  // namespace engine
