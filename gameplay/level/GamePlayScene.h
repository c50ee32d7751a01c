#pragma once

namespace engine {
class Scene;
}

namespace game {

// Builds the gameplay scene: the registry with its UI and templates, the level-run state, the
// controller, the loaders, the cameras and the sound manager, plus the persistent services
// when the menu has not made them yet. The environment scene follows additively.
void BuildGamePlayScene(engine::Scene& scene);

}  // namespace game
