#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

// Tells the player, over every screen, while the save file refuses changes (a full disk,
// say). The game keeps those changes and retries them; the banner goes once they are saved.
class SaveWarning : public engine::Component {
 public:
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Text> message;

  // A persistent canvas with the banner, hidden until a change is refused.
  static SaveWarning& Create();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Watch();
  void Show(bool failing);
};

}  // namespace game
