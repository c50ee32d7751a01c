#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// A text that names the player's own keys: each "{Action}" of its pattern ("{Forward}",
// "{Stunt3}") becomes the label of the first key bound to that action (else its pad
// button), each time the text is shown, so hints follow a rebinding.
class KeyHintText : public engine::Component {
 public:
  std::string pattern;

  static std::string Format(std::string_view pattern);
  // Gives every text under `root` whose words name an action in braces a KeyHintText.
  static void AttachAll(engine::GameObject& root);

 protected:
  void OnEnable() override;
};

}  // namespace game
