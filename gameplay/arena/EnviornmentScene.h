#pragma once

namespace engine {
class Scene;
}

namespace game {

// Builds the environment scene, loaded on top of the gameplay scene: the arena of the selected
// environment and the EnviornmentCallBack that starts the level.
void BuildEnviornmentScene(engine::Scene& scene);

}  // namespace game
