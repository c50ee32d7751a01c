#pragma once

namespace engine {
class Scene;
}

namespace game {

// Builds the menu scene: the persistent services when no scene has made them yet, the
// showroom stage, the panels from the layout "mainmenu" and the MainMenu that moves between
// them.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace game
