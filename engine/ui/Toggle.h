#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. Listeners hear only real changes.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // For screens restoring stored state without re-running the listeners.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A player's tap: flips the switch unless it can't be operated.
  bool Press();

 private:
  bool isOn_ = true;
};

}  // namespace engine
