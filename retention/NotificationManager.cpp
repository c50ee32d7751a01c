/*
 * Wraps the notification service for the game. Awake finds the service and settles which manager
 * stays; Start then initialises the service with the channels and clears old notifications. The
 * reminder, note and event methods all go through SendNotification, which fills in and schedules a
 * notification. Deliveries come back through the onDelivered listener to Show, which opens the
 * toast and restarts its timer.
 */
#include "retention/NotificationManager.h"

#include <chrono>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "foundation/OtherExtentions.h"
#include "packages/notifications/NotificationService.h"

namespace game {
namespace {

using namespace std::chrono;

std::vector<notifications::NotificationChannel> Channels() {
  // Points at the class's own id strings, so the channels registered here and the ids used when
  // sending cannot drift apart.
  const std::pair<const std::string*, std::pair<const char*, const char*>> table[] = {
      {&NotificationManager::ChannelId, {"Game Alerts", "Game notifications"}},
      {&NotificationManager::NewsChannelId, {"News", "News and Events"}},
      {&NotificationManager::ReminderChannelId, {"Reminders", "Reminder notifications"}},
  };
  std::vector<notifications::NotificationChannel> channels;
  for (const auto& [id, text] : table) {
    notifications::NotificationChannel channel;
    channel.id = *id;
    channel.name = text.first;
    channel.description = text.second;
    channel.vibrationPattern = {0, 400, 200, 400};
    channels.push_back(std::move(channel));
  }
  return channels;
}

engine::WallClock::TimePoint After(double seconds) {
  // The cast drops fractions, so 10.7 becomes 10 seconds from now.
  return engine::WallClock::Now() + duration_cast<std::chrono::seconds>(duration<double>(seconds));
}

}  // namespace

void NotificationManager::Awake() {
  // A service assigned beforehand is kept; otherwise it must sit on this same object.
  if (!manager)
    manager = engine::Ref<notifications::NotificationService>(
        GetComponent<notifications::NotificationService>());
  KeepFirstForTheRun();
}

void NotificationManager::Start() {
  // Only the kept instance starts the service, so a duplicate adds no second listener.
  if (instance.get().get() == this) StartCoroutine(StartService());
}

engine::Routine NotificationManager::StartService() {
  if (!manager) co_return;
  // Added before initialisation, so a delivery during it can already be heard. The listener holds
  // a Ref and tests it, because the service may call after this manager is gone.
  manager->onDelivered.AddListener(
      [self = engine::Ref<NotificationManager>(this)](const notifications::Notification& n) {
        if (self) self->Show(n);
      });
  // The coroutine is suspended here, and the service can vanish or fail to initialise meanwhile,
  // hence the two tests before cancelling.
  co_await manager->Initialize(Channels());
  // What the last run left behind goes; the reminders are scheduled afresh from now.
  if (manager && manager->initialized()) manager->CancelAllNotifications();
}

bool NotificationManager::ServiceInitialized() const { return manager && manager->initialized(); }

void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           engine::WallClock::TimePoint deliveryTime, int uniqueId,
                                           std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channelId,
                                           const std::string& smallIcon,
                                           const std::string& largeIcon) {
  // With no service, or when it creates no notification, the request is dropped without telling
  // the caller.
  if (!manager) return;
  auto notification = manager->CreateNotification();
  if (!notification) return;
  notification->title = title;
  notification->body = body;
  // An empty channel id falls back to the general game channel.
  notification->group = channelId.empty() ? ChannelId : channelId;
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  notification->id = uniqueId;
  if (badgeNumber) notification->badgeNumber = badgeNumber;
  // The notification is moved away here, so the id is taken from the pending entry. If scheduling
  // returns nothing, there is nothing to mark.
  if (auto pending = manager->ScheduleNotification(std::move(*notification)))
    manager->MarkReschedule(pending->notification.id, reschedule);
}

// Reminders carry no badge, are not rescheduled and use the reminder channel with the retention
// icons.
void NotificationManager::RetentionReminderTest(int seconds, const std::string& _title,
                                                const std::string& _body, int unique_id) {
  SendNotification(_title, _body, After(seconds), unique_id, std::nullopt, false, ReminderChannelId,
                   retentionIconName, retentionLargeIconName);
}

void NotificationManager::ShortNote(int unique_id) {
  SendNotification("Thanks for playing!", "Hope you had fun!", After(shortDelay), unique_id,
                   std::nullopt, false, ChannelId, smallIconName, largeIconName);
}

void NotificationManager::LongNote(int unique_id) {
  SendNotification("Play again soon!", "We miss you!", After(longDelay), unique_id, std::nullopt,
                   false, ChannelId, smallIconName, largeIconName);
}

void NotificationManager::EventAlarmTest(int minutesOnTheHour, int unique_id) {
  SendNotification("Event is Starting!",
                   "It's " + std::to_string(minutesOnTheHour) + " minutes after the hour",
                   GetNextEvent(minutesOnTheHour), unique_id, std::nullopt, false, ChannelId,
                   eventIconName, eventLargeIconName);
}

engine::WallClock::TimePoint NotificationManager::GetNextEvent(int minutesOnTheHour) {
  // Cut to the start of the local hour: at 14:25, 30 gives 14:30 and 10 gives 14:10. Values from
  // 60 run on into later hours, so 75 gives 15:15.
  const auto hour = floor<hours>(engine::WallClock::LocalNow());
  return engine::WallClock::FromLocal(hour + minutes(minutesOnTheHour));
}

void NotificationManager::Show(const notifications::Notification& notification) {
  if (toastText) toastText->text = notification.title + "  " + notification.body;
  if (!toast) return;
  toast->SetActive(true);
  // Stops the previous toast's timer, or it would close this one early. With 4 seconds, a second
  // toast arriving after 3 stays until 7, not 4.
  StopCoroutine(toastTimer_);
  toastTimer_ = StartCoroutine(HideToastLater());
}

engine::Routine NotificationManager::HideToastLater() {
  co_await engine::Wait::RealSeconds(toastSeconds);
  OtherExtentions::SetActive(toast, false);
}

}  // namespace game
