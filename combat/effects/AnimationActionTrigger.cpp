/*
 * Hides the kill pop-up a set time after this component is enabled: a routine waits out the delay,
 * then switches the pop-up off through the level's registry.
 */
#include "combat/effects/AnimationActionTrigger.h"

#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {

void AnimationActionTrigger::DisableEnemyKilledPopUp() {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    OtherExtentions::SetActive(registry->ui.killPopUp, false);
}

void AnimationActionTrigger::OnEnable() { StartCoroutine(PlayClip()); }

engine::Routine AnimationActionTrigger::PlayClip() {
  co_await engine::Wait::Seconds(eventTime);
  DisableEnemyKilledPopUp();
}

}  // namespace game
