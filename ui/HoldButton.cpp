#include "ui/HoldButton.h"

namespace game {

bool HoldButton::Press() {
  if (held_ || !IsInteractable()) return false;
  held_ = true;
  onDown.Invoke();
  return true;
}

bool HoldButton::Release() {
  if (!held_) return false;
  held_ = false;
  onUp.Invoke();
  return true;
}

}  // namespace game
