#pragma once

#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Static.h"
#include "engine/platform/WallClock.h"
#include "foundation/Singleton.h"

namespace engine {
class Text;
}

namespace notifications {
class NotificationService;
struct Notification;
}  // namespace notifications

namespace game {

// The game's side of the local notification service: its channels, and the notifications the
// game sends. The first one lives for the whole run; a notification that falls due while the
// game runs is shown in `toast` for a few seconds.
class NotificationManager : public Singleton<NotificationManager> {
 public:
  static inline const std::string ChannelId = "game_channel0";
  static inline const std::string ReminderChannelId = "reminder_channel1";
  static inline const std::string NewsChannelId = "news_channel2";
  static inline engine::Static<std::string> smallIconName{"icon_0"};
  static inline engine::Static<std::string> largeIconName{"icon_1"};

  engine::Ref<notifications::NotificationService> manager;
  double shortDelay = 10;
  double longDelay = 60;
  std::string retentionIconName = "icon_0";
  std::string retentionLargeIconName = "icon_1";
  std::string eventIconName = "alarm";
  std::string eventLargeIconName = "icon_1";
  engine::Ref<engine::GameObject> toast;
  engine::Ref<engine::Text> toastText;
  float toastSeconds = 4.0f;

  bool ServiceInitialized() const;
  void SendNotification(const std::string& title, const std::string& body,
                        engine::WallClock::TimePoint deliveryTime, int uniqueId,
                        std::optional<int> badgeNumber, bool reschedule,
                        const std::string& channelId, const std::string& smallIcon,
                        const std::string& largeIcon);
  void RetentionReminderTest(int seconds, const std::string& _title, const std::string& _body,
                             int unique_id);
  void ShortNote(int unique_id);
  void LongNote(int unique_id);
  void EventAlarmTest(int minutesOnTheHour, int unique_id);
  // This hour of today, local time, at that minute: it may lie in the past.
  static engine::WallClock::TimePoint GetNextEvent(int minutesOnTheHour);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartService();
  void Show(const notifications::Notification& notification);
  engine::Routine HideToastLater();

  engine::RoutineHandle toastTimer_;
};

}  // namespace game
