/*
 * Waits for the notification service, asks it for three reminders and then destroys itself. The
 * wait is a check in each Update, and the run-wide flag set there makes callers created later
 * remove themselves in Awake.
 */
#include "retention/DailyRetentionCaller.h"

#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Translation.h"
#include "foundation/GameDebugExtensions.h"
#include "retention/NotificationManager.h"

namespace game {
namespace {

bool ServiceReady() {
  const NotificationManager* notifications = NotificationManager::Instance();
  return notifications && notifications->ServiceInitialized();
}

}  // namespace

void DailyRetentionCaller::Awake() {
  // The singleton slot can't answer this, since the caller that did the work has destroyed itself.
  if (scheduledThisRun)
    engine::Destroy(*this);
  else
    KeepFirstForTheRun();
}

void DailyRetentionCaller::Update() {
  if (notificationsScheduled || !ServiceReady()) return;
  ScheduleNotifications();
  // Both flags are set even if scheduling threw, as the exception is caught inside, so a failure
  // isn't retried during this run.
  notificationsScheduled = true;
  scheduledThisRun = true;
  engine::Destroy(*this);
}

void DailyRetentionCaller::ScheduleNotifications() {
  // Only the registered instance schedules, so a duplicate that is still alive can't send the
  // requests again.
  if (instance.get().get() != this || !ServiceReady()) return;
  NotificationManager& notifications = *NotificationManager::Instance();
  // In the player's language when scheduled: the desktop shows them while the game is closed.
  const std::string& title = engine::Tr("We miss you!");
  try {
    // Delays are in seconds: 43200 is 12 hours, 82800 is 23 hours and 600000 is just under 7 days.
    // The last argument is a separate id for each reminder.
    notifications.RetentionReminderTest(43200, title, engine::Tr("You've been away for 12 hours"),
                                        3);
    notifications.RetentionReminderTest(82800, title, engine::Tr("You've been away for 1 day"), 4);
    notifications.RetentionReminderTest(600000, title, engine::Tr("You've been away for 7 day"), 5);
  } catch (const std::exception& e) {
    // A throw skips the reminders after it; those already requested aren't taken back here.
    GameDebugExtensions::Log(e.what());
  }
}

}  // namespace game
