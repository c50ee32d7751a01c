#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"

namespace game {

// Menus without a mouse: on the panel drawn on top, Tab, the arrow keys or a pad's d-pad move
// a highlight over its buttons, Return or the pad's A taps the highlighted one and Escape or
// B taps its back or close button. While no full-screen panel is up (a level being played),
// or while a screen waits for a key to bind, it does nothing.
class UiKeyboard : public engine::Component {
 public:
  engine::Color focusColor{0.95f, 0.62f, 0.12f, 1.0f};

 protected:
  void Update() override;
  void OnDisable() override { Highlight(nullptr); }

 private:
  void Highlight(engine::Button* button);
  bool Pressed(const char* name);

  engine::Ref<engine::GameObject> lastTop_;
  engine::Ref<engine::Button> focused_;
  engine::Color focusedWas_;
  bool held_[11] = {};
  bool heldBack_ = false;
};

}  // namespace game
