#pragma once

#include "foundation/Singleton.h"

namespace game {

// Schedules the three "We miss you!" reminders once per run, as soon as the notification
// service is ready, then removes itself.
class DailyRetentionCaller : public Singleton<DailyRetentionCaller> {
 public:
  bool notificationsScheduled = false;

  void ScheduleNotifications();

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The caller removes itself once done, so a later menu start must not find the way open.
  inline static engine::Static<bool> scheduledThisRun{false};
};

}  // namespace game
