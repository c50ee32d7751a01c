/*
 * Checks when reminders are scheduled, saved, shown and dropped, using a clock that the tests set
 * and move themselves. Launch starts the engine, sets the time and lets the services come up;
 * moving the clock and running a frame then delivers what is due. Results are read from the live
 * pending list, from the saved one or from the recording desktop notifier. The last tests work out
 * delivery times on a single NotificationInstance, without the services.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/WallClock.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "packages/notifications/NotificationService.h"
#include "retention/NotificationInstance.h"
#include "retention/NotificationManager.h"
#include "retention/RetentionServices.h"
#include "support/SaveFile.h"

using engine::WallClock;
using game::NotificationManager;
using notifications::NotificationService;
using notifications::PendingNotification;

namespace {

// Sets both the moment and the local offset: "2026-03-10T11:40:20+02:00" becomes 09:40:20 UTC with
// local time two hours ahead. The text must be a valid time, because the parsed result is used
// without a check.
void SetClock(const std::string& iso) {
  std::chrono::seconds offset{0};
  WallClock::Set(*WallClock::FromIso(iso, &offset));
  WallClock::SetUtcOffset(offset);
}

std::string Due(const PendingNotification& entry) {
  return WallClock::ToIso(entry.notification.deliveryTime);
}

class NotificationsTest : public SaveFileTest {
 protected:
  // A game start at that time: the menu makes the services, which start over a few frames.
  void Launch(const std::string& iso) {
    StartEngine();
    // The clock has to be set before the services are added, since the reminders are counted from
    // the time they start.
    SetClock(iso);
    // A new recorder for each launch, so shown holds just what this launch delivered.
    desktop = std::make_shared<engine::RecordingDesktopNotifier>();
    engine::DesktopNotifications::SetNotifier(desktop);
    game::AddRetentionServices();
    engine->RunFrames(4);
  }
  // Refers to the manager's live list, so it needs a finished Launch and changes as notifications
  // are delivered.
  const std::vector<PendingNotification>& pending() {
    return NotificationManager::Instance()->manager->pending();
  }

  std::shared_ptr<engine::RecordingDesktopNotifier> desktop;
};

TEST_F(NotificationsTest, ALaunchSchedulesTheThreeReminders) {
  Launch("2026-03-10T09:00:00Z");
  ASSERT_EQ(pending().size(), 3u);
  // The delays are not quite what the texts say: counted from 09:00, they are 12 hours, 23 hours,
  // and 6 days 22 hours 40 minutes.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"2026-03-10T21:00:00Z", "You've been away for 12 hours"},
      {"2026-03-11T08:00:00Z", "You've been away for 1 day"},
      {"2026-03-17T07:40:00Z", "You've been away for 7 day"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& n = pending()[i].notification;
    // The three reminders have the ids 3, 4 and 5, in order of delivery.
    EXPECT_EQ(n.id, static_cast<int>(i) + 3);
    EXPECT_EQ(Due(pending()[i]), expected[i].first);
    EXPECT_EQ(n.body, expected[i].second);
    EXPECT_EQ(n.title, "We miss you!");
    EXPECT_EQ(n.group, "reminder_channel1");
    EXPECT_EQ(n.smallIcon, "icon_0");
    EXPECT_EQ(n.largeIcon, "icon_1");
    EXPECT_FALSE(n.badgeNumber);
    EXPECT_FALSE(pending()[i].reschedule);
  }
  const auto& channels = NotificationManager::Instance()->manager->channels();
  ASSERT_EQ(channels.size(), 3u);
  EXPECT_EQ(channels[0].id, "game_channel0");
  EXPECT_EQ(channels[0].name, "Game Alerts");
  EXPECT_EQ(channels[2].description, "Reminder notifications");
  EXPECT_EQ(channels[1].vibrationPattern, (std::vector<int>{0, 400, 200, 400}));
}

TEST_F(NotificationsTest, ARelaunchCancelsAndReschedulesFromTheNewStart) {
  Launch("2026-03-10T09:00:00Z");
  Launch("2026-03-10T15:00:00Z");
  const auto saved = NotificationService::ReadSaved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].notification.id, 3);
  // Twelve hours after the second start at 15:00. The count below shows that the entry with id 3
  // from the first launch was replaced, not joined by another.
  EXPECT_EQ(Due(saved[0]), "2026-03-11T03:00:00Z");
  EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                          [](const auto& e) { return e.notification.id == 3; }),
            1);
}

TEST_F(NotificationsTest, AnotherMenuStartInTheSameRunSchedulesNothingNew) {
  Launch("2026-03-10T09:00:00Z");
  WallClock::Advance(std::chrono::hours(1));
  // The services are added again without a new engine start. The first reminder must stay at
  // 21:00; a fresh schedule would have moved it to 22:00.
  game::AddRetentionServices();
  engine->RunFrames(4);
  const auto saved = NotificationService::ReadSaved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(Due(saved[0]), "2026-03-10T21:00:00Z");
}

TEST_F(NotificationsTest, DueOnesShowInTheGameAndOnTheDesktop) {
  Launch("2026-03-10T09:00:00Z");
  // At 09:00 the next day, the reminders for 21:00 and 08:00 are both overdue and go out in the
  // same frame, leaving id 5 waiting.
  WallClock::Advance(std::chrono::hours(24));
  engine->RunFrames(1);
  ASSERT_EQ(pending().size(), 1u);
  EXPECT_EQ(pending()[0].notification.id, 5);
  EXPECT_EQ(desktop->shown, (std::vector<std::string>{"We miss you!: You've been away for 12 hours",
                                                      "We miss you!: You've been away for 1 day"}));
  NotificationManager& manager = *NotificationManager::Instance();
  EXPECT_TRUE(manager.toast->activeInHierarchy());
  // The desktop gets both messages, but the toast has room for one and ends up showing the later.
  EXPECT_EQ(manager.toastText->text, "We miss you!  You've been away for 1 day");
  // The extra tenth of a second takes the clock safely past the end of the toast.
  engine->RunSeconds(manager.toastSeconds + 0.1);
  EXPECT_FALSE(manager.toast->activeInHierarchy());
  // Delivered entries must leave the saved list too, or the next start would find them again.
  EXPECT_EQ(NotificationService::ReadSaved().size(), 1u);
}

TEST_F(NotificationsTest, SendNotificationFillsInTheDefaultChannelAndTheBadgeWhenGiven) {
  Launch("2026-03-10T09:00:00Z");
  NotificationManager& manager = *NotificationManager::Instance();
  const auto at = WallClock::Now() + std::chrono::hours(1);
  // The three calls cover an empty channel with repeating on, a channel and badge given by the
  // caller, and an id of 0, which asks for one to be assigned.
  manager.SendNotification("t", "b", at, 40, std::nullopt, true, "", "s", "l");
  manager.SendNotification("t", "b", at, 41, 7, false, "news_channel2", "s", "l");
  manager.SendNotification("t", "b", at, 0, std::nullopt, false, "", "s", "l");
  const auto saved = NotificationService::ReadSaved();
  // The search result is used directly, so the id has to be in the saved list.
  auto find = [&](int id) {
    return *std::find_if(saved.begin(), saved.end(),
                         [id](const auto& e) { return e.notification.id == id; });
  };
  EXPECT_EQ(find(40).notification.group, "game_channel0");
  EXPECT_FALSE(find(40).notification.badgeNumber);
  EXPECT_TRUE(find(40).reschedule);
  EXPECT_EQ(find(41).notification.badgeNumber, 7);
  // Without an id the service hands out the next one after LastIdAssigned (100 at first).
  EXPECT_EQ(find(101).notification.title, "t");
  EXPECT_EQ(engine::Prefs::GetInt("LastIdAssigned"), 101);
}

TEST_F(NotificationsTest, TestNotesUseTheirTextsDelaysAndIcons) {
  Launch("2026-03-10T11:40:20+02:00");
  NotificationManager& manager = *NotificationManager::Instance();
  manager.ShortNote(20);
  manager.LongNote(21);
  manager.EventAlarmTest(15, 22);
  const auto saved = NotificationService::ReadSaved();
  auto find = [&](int id) {
    return std::find_if(saved.begin(), saved.end(),
                        [id](const auto& e) { return e.notification.id == id; })
        ->notification;
  };
  EXPECT_EQ(find(20).title, "Thanks for playing!");
  EXPECT_EQ(find(20).body, "Hope you had fun!");
  // The start is 09:40:20 UTC, so the short note comes after 10 seconds and the long one, at
  // 09:41:20, after 60.
  EXPECT_EQ(WallClock::ToIso(find(20).deliveryTime), "2026-03-10T09:40:30Z");
  EXPECT_EQ(find(21).title, "Play again soon!");
  EXPECT_EQ(WallClock::ToIso(find(21).deliveryTime), "2026-03-10T09:41:20Z");
  EXPECT_EQ(find(22).body, "It's 15 minutes after the hour");
  EXPECT_EQ(find(22).smallIcon, "alarm");
  // This hour of the local day, already past.
  EXPECT_EQ(WallClock::ToIso(find(22).deliveryTime), "2026-03-10T09:15:00Z");
}

TEST_F(NotificationsTest, BeforeTheServiceIsReadyNothingIsScheduled) {
  StartEngine();
  SetClock("2026-03-10T09:00:00Z");
  auto& object = engine::GameObject::Create("early");
  // No frame runs after the components are added, so the service has not started. The note must
  // then be refused with a log message and leave nothing in the saved list.
  object.AddComponent<NotificationService>();
  auto& manager = object.AddComponent<NotificationManager>();
  manager.ShortNote(9);
  EXPECT_TRUE(engine::Log::CapturedContains("Must call Initialize() first."));
  EXPECT_TRUE(NotificationService::ReadSaved().empty());
}

TEST_F(NotificationsTest, AnUnreadablePendingListIsLoggedAndDropped) {
  StartEngine();
  // The list is never closed, and it also holds an id that is text and an entry that is a bare
  // number. Even the well-formed entry with id 4 is dropped with the rest, so just the three new
  // reminders remain.
  engine::Prefs::SetString("Notifications.Pending", "[{\"id\": \"x\"}, 5, {\"id\": 4}");
  Launch("2026-03-10T09:00:00Z");
  EXPECT_TRUE(engine::Log::CapturedContains("the saved pending list is unreadable"));
  EXPECT_EQ(pending().size(), 3u);
}

// A local start time, the hours, minutes and seconds asked for, and the moment expected.
struct FixTimeCase {
  const char* name;
  const char* now;  // local time, with its UTC offset
  float time[3];
  const char* expected;  // UTC
};

class FixTimeTest : public SaveFileTest, public ::testing::WithParamInterface<FixTimeCase> {};

TEST_P(FixTimeTest, DeliversTodayOrOnTheNextCalendarDay) {
  StartEngine();
  SetClock(GetParam().now);
  auto& instance = engine::GameObject::Create("n").AddComponent<game::NotificationInstance>();
  instance.timeToTriggerType = game::TimeToTriggerType::FixTime;
  // The three slots are hours, minutes and seconds, in that order, read as a time of day because
  // the type is FixTime.
  for (int i = 0; i < 3; ++i) instance.timeInHoursAndMinutesAndSeconds[i] = GetParam().time[i];
  EXPECT_EQ(WallClock::ToIso(instance.DeliveryTime()), GetParam().expected);
}

// A time equal to now still counts as today, and one second later it moves to the next calendar
// day, across month, year and leap day ends. The day is the local one: at 22:00 on 31 December,
// five hours behind UTC, the next 07:00 is on 1 January, which is 12:00 UTC. Names must be unique,
// as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixTimeTest,
    ::testing::Values(
        FixTimeCase{"LaterToday", "2026-03-10T07:00:00Z", {8, 30, 0}, "2026-03-10T08:30:00Z"},
        FixTimeCase{
            "ExactlyNowIsToday", "2026-03-10T08:30:00Z", {8, 30, 0}, "2026-03-10T08:30:00Z"},
        FixTimeCase{
            "OneSecondLateIsTomorrow", "2026-03-10T08:30:01Z", {8, 30, 0}, "2026-03-11T08:30:00Z"},
        FixTimeCase{"EndOfAMonth", "2026-01-31T09:00:00Z", {8, 30, 0}, "2026-02-01T08:30:00Z"},
        FixTimeCase{"EndOfFebruary", "2026-02-28T09:00:00Z", {8, 30, 0}, "2026-03-01T08:30:00Z"},
        FixTimeCase{"LeapDay", "2028-02-28T09:00:00Z", {8, 30, 0}, "2028-02-29T08:30:00Z"},
        FixTimeCase{"EndOfAYear", "2026-12-31T23:00:00Z", {8, 0, 0}, "2027-01-01T08:00:00Z"},
        FixTimeCase{"FractionsAreCutOff",
                    "2026-03-10T07:00:00Z",
                    {8.9f, 30.7f, 15.99f},
                    "2026-03-10T08:30:15Z"},
        // Local midnight has passed while UTC is still on the previous day.
        FixTimeCase{
            "LocalDayAheadOfUtc", "2026-03-31T23:30:00+02:00", {0, 15, 0}, "2026-03-31T22:15:00Z"},
        FixTimeCase{"LocalYearEndBehindUtc",
                    "2026-12-31T22:00:00-05:00",
                    {7, 0, 0},
                    "2027-01-01T12:00:00Z"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveFileTest, AdditiveTimeAddsTheDelayWithFractions) {
  StartEngine();
  SetClock("2026-03-10T09:00:00Z");
  auto& instance = engine::GameObject::Create("n").AddComponent<game::NotificationInstance>();
  // The trigger type is left at its default, which adds the values to the current time. Here
  // fractions count: 1.5 hours and 30 seconds after 09:00 is 10:30:30, with the untouched minutes
  // adding nothing.
  instance.timeInHoursAndMinutesAndSeconds[0] = 1.5f;
  instance.timeInHoursAndMinutesAndSeconds[2] = 30.0f;
  EXPECT_EQ(WallClock::ToIso(instance.DeliveryTime()), "2026-03-10T10:30:30Z");
}

}  // namespace
