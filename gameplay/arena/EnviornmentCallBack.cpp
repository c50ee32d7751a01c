/*
 * Hands control from the newly arrived environment to the gameplay scene as soon as the component
 * awakes.
 */
#include "gameplay/arena/EnviornmentCallBack.h"

#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {

void EnviornmentCallBack::Awake() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  GameController* controller = GameController::Instance();
  if (!registry || !controller) {
    GameDebugExtensions::LogError("The environment arrived without the gameplay scene", this, true);
    return;
  }
  // Set before LoadEnv, so code run by that call already sees the environment as loaded.
  registry->IsEnvLoaded = true;
  controller->LoadEnv();
}

}  // namespace game
