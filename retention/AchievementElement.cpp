/*
 * Connects one list row to the achievements system. Start optionally plays the fade and hooks the
 * claim button, and a click passes the row's current id to AdvanceFeaturesManager, which handles
 * the claim.
 */
#include "retention/AchievementElement.h"

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "retention/AdvanceFeaturesManager.h"

namespace game {

void AchievementElement::Start() {
  if (playAnimationInStart) Fade();
  engine::GameObject* button = claimButton.get();
  if (auto* press = button ? button->GetComponent<engine::Button>() : nullptr)
    press->onClick.AddListener([self = engine::Ref<AchievementElement>(this)] {
      // The listener holds a Ref and tests it, so a click does not go through a bare pointer to a
      // row that is gone.
      if (self) self->OnAchivementClaimed();
    });
}

void AchievementElement::Fade() {
  // An empty trigger name turns the fade off.
  if (animatorTriggerFadeAnimationName.empty()) return;
  animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  if (animator) animator->SetTrigger(animatorTriggerFadeAnimationName);
}

void AchievementElement::OnAchivementClaimed() {
  if (AdvanceFeaturesManager* features = AdvanceFeaturesManager::Instance())
    features->OnClaimAchievement(achievementID);
}

}  // namespace game
