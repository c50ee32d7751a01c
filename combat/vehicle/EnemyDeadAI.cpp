#include "combat/vehicle/EnemyDeadAI.h"

#include <algorithm>

#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {

void EnemyDeadAI::Start() {
  // Through a reference: a copy of this car made later must not reach back into this one.
  OnDead.AddListener([self = engine::Ref<EnemyDeadAI>(this)] {
    if (self) self->Death();
  });
}

void EnemyDeadAI::Death() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) {
    GameDebugExtensions::LogError("EnemyDeadAI: no GameObjectsContainer to leave", this, true);
    return;
  }
  auto& enemies = registry->enemiesCarContainer;
  const auto own = std::find_if(enemies.begin(), enemies.end(),
                                [this](const auto& enemy) { return enemy.get() == &gameObject(); });
  if (own != enemies.end()) enemies.erase(own);
}

}  // namespace game
