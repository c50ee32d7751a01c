#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/platform/WallClock.h"

namespace game {

enum class TimeToTriggerType { AdditiveTime = 0, FixTime = 1 };
enum class NotificationChannel_type {
  DailyRewardChannel = 0,
  ReminderToOpenGameChannel = 1,
  DefaultChannel = 2
};

// Schedules one configured notification when its object starts: after a delay, or at a time
// of day (local time; tomorrow once it has passed today).
class NotificationInstance : public engine::Component {
 public:
  engine::WallClock::TimePoint notificationTimeToSend{};
  int uniqueId = 0;
  float timeInHoursAndMinutesAndSeconds[3] = {0, 0, 0};
  TimeToTriggerType timeToTriggerType = TimeToTriggerType::AdditiveTime;
  NotificationChannel_type notificationChannel_Type = NotificationChannel_type::DefaultChannel;
  bool doRepeat = false;
  std::string notificationTitle;
  std::string notificationSubtitleText;
  std::string _channelId;

  // When a notification configured like this one, set up now, is delivered.
  engine::WallClock::TimePoint DeliveryTime() const;

 protected:
  void Start() override;
};

}  // namespace game
