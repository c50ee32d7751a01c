/*
 * Pairs the two events through held_, which changes before each event goes out, so a listener of
 * onUp that hides the button causes no second onUp.
 */
#include "ui/HoldButton.h"

#include "engine/replay/PlayerActions.h"

namespace game {

bool HoldButton::Press() {
  if (held_ || !IsInteractable()) return false;
  const engine::PlayerAct act("HoldButton.Press", *this);
  held_ = true;
  onDown.Invoke();
  return true;
}

bool HoldButton::Release() {
  if (!held_) return false;
  const engine::PlayerAct act("HoldButton.Release", *this);
  held_ = false;
  onUp.Invoke();
  return true;
}

}  // namespace game
