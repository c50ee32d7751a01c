#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
}

namespace game {

// A test button that opens the mediation network's debugging screen.
class ShowMediationDebugger : public engine::Component {
 public:
  engine::Button* _button = nullptr;
  void ShowMediationDebuggerClicked();

 protected:
  void Awake() override;
};

}  // namespace game
