#pragma once

namespace engine {
class GameObject;
}

namespace game {

class SettingManager;

// The menu's settings screen, built from the layout "menu/settings" into `settingsPanel`, which
// then carries the SettingManager (so the screen reloads the stored values each time it is
// shown). `mainMenuPanel` and `timeManagerPanel` are the panels it swaps with; either may be
// null.
class SettingsScreen {
 public:
  static SettingManager& Build(engine::GameObject& settingsPanel, engine::GameObject* mainMenuPanel,
                               engine::GameObject* timeManagerPanel);
};

}  // namespace game
