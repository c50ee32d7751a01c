#include "retention/RetentionServices.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "packages/notifications/NotificationService.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/TimedRewards.h"
#include "retention/AchievementsControl.h"
#include "retention/AdvanceFeaturesManager.h"
#include "retention/DailyRetentionCaller.h"
#include "retention/NotificationManager.h"
#include "ui/UiLayout.h"

namespace game {

void AddRetentionServices() {
  const UiLayout overlay("retention_overlay");

  // Configured while switched off, so every component wakes with its settings in place.
  auto& features = engine::GameObject::Create("AdvanceFeaturesManager");
  features.SetActive(false);
  features.AddComponent<AdvanceFeaturesManager>();
  auto& achievements = features.AddComponent<AchievementsControl>();
  achievements.resetAllProgressAchievementsInStart = false;
  achievements.prefabAchievement = overlay.Find("achievementPopup");
  achievements.achievement_header = overlay.FindComponent<engine::Text>("achievementPopupHeader");
  achievements.achievement_icon = overlay.FindComponent<engine::Image>("achievementPopupIcon");
  features.AddComponent<rewards::DailyRewards>();
  features.AddComponent<rewards::TimedRewards>();
  if (engine::GameObject* canvas = overlay.Find("RetentionCanvas")) canvas->SetParent(&features);
  features.SetActive(true);

  auto& notifications = engine::GameObject::Create("NotificationManager");
  notifications.SetActive(false);
  notifications.AddComponent<notifications::NotificationService>();
  auto& manager = notifications.AddComponent<NotificationManager>();
  notifications.AddComponent<DailyRetentionCaller>();
  manager.toast = overlay.Find("notificationToast");
  manager.toastText = overlay.FindComponent<engine::Text>("notificationToastText");
  if (engine::GameObject* canvas = overlay.Find("NotificationCanvas"))
    canvas->SetParent(&notifications);
  notifications.SetActive(true);
}

}  // namespace game
