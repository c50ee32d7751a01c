/*
 * Turns the configured time and channel into one notification and hands it to NotificationManager
 * when the object starts. DeliveryTime works out the moment, either as a delay from now or as a
 * local time of day.
 */
#include "retention/NotificationInstance.h"

#include <chrono>
#include <cmath>

#include "retention/NotificationManager.h"

namespace game {

engine::WallClock::TimePoint NotificationInstance::DeliveryTime() const {
  using namespace std::chrono;
  const auto [h, m, s] = timeInHoursAndMinutesAndSeconds;
  if (timeToTriggerType == TimeToTriggerType::AdditiveTime) {
    // Fractions count here: 1.5 hours and 10 minutes make 6000 seconds. Only a part of a second is
    // dropped by the cast.
    const double delay = h * 3600.0 + m * 60.0 + s;
    return engine::WallClock::Now() + duration_cast<seconds>(duration<double>(delay));
  }
  // Here each part is cut to a whole number first, so 9.5 hours means 9:00, not 9:30.
  const seconds timeOfDay = hours(static_cast<int>(std::trunc(h))) +
                            minutes(static_cast<int>(std::trunc(m))) +
                            seconds(static_cast<int>(std::trunc(s)));
  // Local time makes the floor below fall on local midnight. At 10:00, a setting of 9:00 gives
  // tomorrow and 11:00 gives today.
  const auto now = engine::WallClock::LocalNow();
  const auto today = floor<days>(now);
  // Still ahead of now, or now itself: today; else the same time on the next calendar day.
  const auto at = now - today <= timeOfDay ? today + timeOfDay : today + days(1) + timeOfDay;
  return engine::WallClock::FromLocal(at);
}

void NotificationInstance::Start() {
  // The chosen type overwrites whatever _channelId held before.
  switch (notificationChannel_Type) {
    case NotificationChannel_type::DailyRewardChannel:
      _channelId = NotificationManager::ChannelId;
      break;
    case NotificationChannel_type::ReminderToOpenGameChannel:
      _channelId = NotificationManager::ReminderChannelId;
      break;
    case NotificationChannel_type::DefaultChannel:
      _channelId = NotificationManager::NewsChannelId;
      break;
  }
  notificationTimeToSend = DeliveryTime();
  // Without a manager the time and channel are still filled in, but nothing is sent.
  if (NotificationManager* notifications = NotificationManager::Instance())
    notifications->SendNotification(notificationTitle, notificationSubtitleText,
                                    notificationTimeToSend, uniqueId, std::nullopt, doRepeat,
                                    _channelId, NotificationManager::smallIconName,
                                    NotificationManager::largeIconName);
}

}  // namespace game
