/*
 * Covers the seven-day reward calendar: one claim per calendar day, what each day pays into the
 * wallet, and how the calendar copes with missed days, a clock set back, a relaunch and damaged
 * saves. Tests move the fixture's clock, call Claim() and read the result from Prefs, where the
 * coins, the unlocked vehicles and the calendar's own progress are kept. Launch() makes the
 * calendar start again from those stored values, so a test that edits the save must call it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "support/RetentionFixture.h"

using engine::Prefs;
using rewards::DailyRewards;

namespace {

class DailyRewardsTest : public RetentionTest {
 protected:
  int Coins() const { return Prefs::GetInt("Coins"); }
};

TEST_F(DailyRewardsTest, DayOneOncePerCalendarDayThenDayTwoNextDay) {
  ASSERT_TRUE(calendar().CanClaim());
  EXPECT_EQ(calendar().StateOf(1), DailyRewards::DayState::Ready);
  EXPECT_TRUE(calendar().Claim());
  EXPECT_EQ(Coins(), 5000);
  EXPECT_TRUE(engine::Log::CapturedContains("Claimed Daily Reward With Day : 1"));

  // The last second of the day of the first claim. The next claim depends on the date changing at
  // midnight, not on 24 hours having passed.
  SetClock("2026-03-10T23:59:59Z");
  EXPECT_FALSE(calendar().Claim());
  EXPECT_EQ(Coins(), 5000);
  EXPECT_EQ(calendar().TimeUntilNextClaim(), std::chrono::seconds(1));
  EXPECT_EQ(calendar().StateOf(1), DailyRewards::DayState::Claimed);
  EXPECT_EQ(calendar().StateOf(2), DailyRewards::DayState::Locked);

  SetClock("2026-03-11T00:00:00Z");
  EXPECT_EQ(calendar().StateOf(2), DailyRewards::DayState::Ready);
  EXPECT_TRUE(calendar().Claim());
  EXPECT_EQ(Coins(), 15000);
}

TEST_F(DailyRewardsTest, TheWeekPaysTheWalletTableAndDaySevenStartsOver) {
  // Running totals, not single prizes: day 2 adds 10000, day 3 adds no coins because it pays a
  // vehicle, and day 4 adds 15000.
  const std::vector<int> coinsAfter = {5000, 15000, 15000, 30000, 50000, 100000, 120000};
  for (int day = 1; day <= DailyRewards::kDays; ++day) {
    ASSERT_EQ(calendar().NextDay(), day);
    ASSERT_TRUE(calendar().Claim());
    EXPECT_EQ(Coins(), coinsAfter[static_cast<std::size_t>(day - 1)]) << "day " << day;
    // Also runs after day 7, so the checks below the loop happen on the first day of the next
    // week.
    AdvanceDays(1);
  }
  EXPECT_EQ(Prefs::GetInt("Vehicle8"), 1);
  EXPECT_EQ(Prefs::GetInt("Vehicle19"), 1);
  EXPECT_EQ(Prefs::GetInt("Vehicle25"), 1);
  // The day after day 7 the calendar shows a new week.
  EXPECT_EQ(calendar().NextDay(), 1);
  EXPECT_EQ(calendar().StateOf(7), DailyRewards::DayState::Locked);
  EXPECT_TRUE(calendar().Claim());
  EXPECT_EQ(Coins(), 125000);
}

TEST_F(DailyRewardsTest, TheShownPrizesMatchWhatTheWalletPays) {
  ASSERT_EQ(calendar().prizes.size(), 7u);
  for (const auto& prize : calendar().prizes) {
    // Emptying the wallet each time makes the balance equal to that day's prize alone. The wallet
    // is called directly, so claim dates play no part.
    Prefs::SetInt("Coins", 0);
    game::Data_Container::DailyRewardCallBack(prize.day, 0);
    EXPECT_EQ(Coins(), prize.reward) << "day " << prize.day;
  }
}

TEST_F(DailyRewardsTest, AMissedDayKeepsTheStreak) {
  ASSERT_TRUE(calendar().Claim());
  AdvanceDays(1);
  ASSERT_TRUE(calendar().Claim());
  // Two whole days pass without a claim, yet day 3 is still next and the earlier days stay
  // claimed.
  AdvanceDays(3);
  EXPECT_EQ(calendar().NextDay(), 3);
  EXPECT_EQ(calendar().StateOf(2), DailyRewards::DayState::Claimed);
  EXPECT_TRUE(calendar().Claim());
  EXPECT_EQ(Prefs::GetInt("Vehicle8"), 1);
}

TEST_F(DailyRewardsTest, AClockSetBackNeverPaysAgain) {
  SetClock("2026-03-12T10:00:00Z");
  ASSERT_TRUE(calendar().Claim());
  SetClock("2026-03-11T10:00:00Z");
  EXPECT_FALSE(calendar().CanClaim());
  EXPECT_FALSE(calendar().Claim());
  EXPECT_TRUE(engine::Log::CapturedContains("the clock is before the last claim (2026-03-12)"));
  // Back on the date of the last claim, which is already paid; the first second of the following
  // day pays day 2.
  SetClock("2026-03-12T23:00:00Z");
  EXPECT_FALSE(calendar().Claim());
  EXPECT_EQ(Coins(), 5000);
  SetClock("2026-03-13T00:00:01Z");
  EXPECT_TRUE(calendar().Claim());
  EXPECT_EQ(Coins(), 15000);
}

TEST_F(DailyRewardsTest, TheClaimSurvivesARelaunch) {
  ASSERT_TRUE(calendar().Claim());
  Launch();
  EXPECT_FALSE(calendar().Claim());
  EXPECT_EQ(calendar().StateOf(1), DailyRewards::DayState::Claimed);
  EXPECT_EQ(Coins(), 5000);
}

// A damaged save and the day the calendar should offer after loading it. An unreadable date keeps
// the day count, so 2 claimed days lead to day 3; a count out of range starts again at day 1.
struct BrokenSave {
  const char* name;
  const char* date;  // nullptr: stored as an integer
  int daysClaimed;
  const char* logged;
  int nextDay;
};

class DailyRewardsBrokenSaveTest : public DailyRewardsTest,
                                   public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(DailyRewardsBrokenSaveTest, IsLoggedAndLeavesAClaimableCalendar) {
  const BrokenSave& c = GetParam();
  if (c.date)
    Prefs::SetString("DailyRewards.LastClaimDate", c.date);
  else
    Prefs::SetInt("DailyRewards.LastClaimDate", 7);
  Prefs::SetInt("DailyRewards.DaysClaimed", c.daysClaimed);
  Prefs::SetInt("Coins", 100);
  Launch();
  EXPECT_TRUE(engine::Log::CapturedContains(c.logged));
  EXPECT_EQ(calendar().NextDay(), c.nextDay);
  EXPECT_TRUE(calendar().Claim());
  // At least the 100 coins from before must remain. A strict increase cannot be asked for, because
  // the GarbledDate case claims day 3, which pays a vehicle and no coins.
  EXPECT_GT(Coins(), 100 - 1);
  // The successful claim replaced the damaged date, so the one-per-day rule holds again at once.
  EXPECT_FALSE(calendar().Claim());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardsBrokenSaveTest,
    ::testing::Values(BrokenSave{"GarbledDate", "yesterday", 2, "is unreadable", 3},
                      BrokenSave{"ImpossibleDate", "2026-02-30", 1, "is unreadable", 2},
                      BrokenSave{"DateOfTheWrongKind", nullptr, 1, "is unreadable", 2},
                      BrokenSave{"NegativeDayCount", "2026-03-01", -4, "out of range", 1},
                      BrokenSave{"DayCountPastTheWeek", "2026-03-01", 12, "out of range", 1}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
