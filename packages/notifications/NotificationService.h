#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/platform/WallClock.h"

namespace notifications {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool headsUp = true;
  bool showsBadge = true;
  bool lights = false;
  bool vibrates = true;
  bool highPriority = false;
  bool publicOnLockScreen = true;
  std::vector<int> vibrationPattern;  // milliseconds: wait, vibrate, pause, vibrate, ...
};

struct Notification {
  std::string title;
  std::string body;
  std::string group;  // the channel id
  engine::WallClock::TimePoint deliveryTime{};
  std::string smallIcon;
  std::string largeIcon;
  int id = 0;  // 0: the service hands out the next free one when it is scheduled
  std::optional<int> badgeNumber;
};

struct PendingNotification {
  Notification notification;
  bool reschedule = false;
};

// The game's local notifications: channels, scheduling, cancelling. Pending notifications are
// kept in the save (one entry), so they outlive the process. One that falls due while the game
// runs is delivered: raised through onDelivered (the game shows it in its window) and handed
// to the desktop's notification service. Nothing wakes a closed game on the desktop.
class NotificationService : public engine::Component {
 public:
  engine::Event<const Notification&> onDelivered;

  bool initialized() const { return initialized_; }
  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // Registers the channels and reads back the pending notifications of the save; done after
  // the routine ends.
  engine::Routine Initialize(std::vector<NotificationChannel> channels);
  // None, with "Must call Initialize() first." in the log, before initialisation.
  std::optional<Notification> CreateNotification() const;
  // Replaces a pending one of the same id. The entry is the service's own; set its reschedule
  // mark through MarkReschedule.
  std::optional<PendingNotification> ScheduleNotification(Notification notification);
  void MarkReschedule(int id, bool reschedule);
  void CancelAllNotifications();
  const std::vector<PendingNotification>& pending() const { return pending_; }

  // The save's pending notifications, due first, without a running service (the command line).
  static std::vector<PendingNotification> ReadSaved();

 protected:
  void Update() override;

 private:
  void Save() const;

  bool initialized_ = false;
  std::vector<NotificationChannel> channels_;
  std::vector<PendingNotification> pending_;
};

}  // namespace notifications
