#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace game {

// A button that acts while it is held (nitrous, the fire buttons): one event when the finger
// goes down, one when it lifts. Hiding a held button lifts it, so a hidden fire button never
// keeps firing.
class HoldButton : public engine::Selectable {
 public:
  engine::Event<> onDown;
  engine::Event<> onUp;

  // Refused while the button can't be operated, or is already held.
  bool Press();
  bool Release();
  bool held() const { return held_; }

 protected:
  void OnDisable() override { Release(); }

 private:
  bool held_ = false;
};

}  // namespace game
