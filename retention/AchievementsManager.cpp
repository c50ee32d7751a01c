/*
 * Swaps the achievements panel with the other two. Each call sets all three panels, so the result
 * does not depend on what was showing before.
 */
#include "retention/AchievementsManager.h"

#include "foundation/OtherExtentions.h"

namespace game {

void AchievementsManager::OpenAchievementsPanel() {
  OtherExtentions::SetActive(timeManagerPanel, false);
  OtherExtentions::SetActive(achievementPanel, true);
  OtherExtentions::SetActive(mainMenuPanel, false);
}

void AchievementsManager::CloseAchievementsPanel() {
  OtherExtentions::SetActive(timeManagerPanel, true);
  OtherExtentions::SetActive(achievementPanel, false);
  OtherExtentions::SetActive(mainMenuPanel, true);
}

}  // namespace game
