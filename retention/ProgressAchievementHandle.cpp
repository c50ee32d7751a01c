/*
 * Passes progress from scene events to AchievementsControl, picking the record by reference,
 * header or id. Without a control the progress is dropped.
 */
#include "retention/ProgressAchievementHandle.h"

#include "retention/AchievementsControl.h"

namespace game {

void ProgressAchievementHandle::AddProgress(ProgressAchievement& achievement) {
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->AddProgressAchievement(achievement, countProgress);
}

void ProgressAchievementHandle::AddProgress(const std::string& header) {
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->AddProgressAchievementByHeader(header, countProgress);
}

void ProgressAchievementHandle::AddProgress(int id) {
  // Overwrites the configured step, so later calls by reference or header on this object also add
  // 1 until countProgress is set again.
  countProgress = 1;
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->AddProgressAchievementByID(id, countProgress);
}

}  // namespace game
