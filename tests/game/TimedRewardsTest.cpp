/*
 * Claims rewards from the shelf, moves the wall clock and relaunches the game to check when a
 * reward pays and how long it then stays locked. A claim adds the reward's coins to the saved
 * total and starts that reward's own cooldown. The clock can be set, so tests jump over a cooldown
 * and do not sit through it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "support/RetentionFixture.h"

using engine::Prefs;
using std::chrono::seconds;

namespace {

using TimedRewardsTest = RetentionTest;

TEST_F(TimedRewardsTest, ReadyAtFirstThenCountsDownItsCooldown) {
  ASSERT_EQ(shelf().rewards.size(), 3u);
  const auto& pouch = shelf().rewards[0];
  ASSERT_TRUE(shelf().IsReady(0));
  int shown = -1;
  shelf().onRewardShown.AddListener([&](int index) { shown = index; });
  EXPECT_TRUE(shelf().Claim(0));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Prefs::GetInt("Coins"), pouch.coins);
  EXPECT_TRUE(engine::Log::CapturedContains("Claimed Time Reward With Index : 0"));
  EXPECT_EQ(shelf().Remaining(0), pouch.cooldown);
  EXPECT_TRUE(shelf().IsReady(1));

  EXPECT_FALSE(shelf().Claim(0));
  EXPECT_TRUE(engine::Log::CapturedContains("reward 0 is ready in 00:30:00"));
  // The set clock runs on with the game's real time.
  Seconds(60.0);
  EXPECT_EQ(shelf().Remaining(0), pouch.cooldown - seconds(60));
  // With the 30 minute cooldown, 60 s have run and this adds the other 29 minutes, so the claim
  // succeeds at exactly zero remaining.
  engine::WallClock::Advance(pouch.cooldown - seconds(60));
  EXPECT_TRUE(shelf().Claim(0));
  EXPECT_EQ(Prefs::GetInt("Coins"), 2 * pouch.coins);
}

TEST_F(TimedRewardsTest, AClockSetBackPaysNothingEarly) {
  ASSERT_TRUE(shelf().Claim(2));
  const auto cooldown = shelf().rewards[2].cooldown;
  engine::WallClock::Advance(-std::chrono::days(2));
  EXPECT_FALSE(shelf().Claim(2));
  // The ready time is fixed at the claim, so setting the clock back lengthens the wait by the same
  // two days.
  EXPECT_EQ(shelf().Remaining(2), cooldown + std::chrono::days(2));
  engine::WallClock::Advance(std::chrono::days(2));
  EXPECT_FALSE(shelf().Claim(2));
  EXPECT_EQ(Prefs::GetInt("Coins"), shelf().rewards[2].coins);
}

TEST_F(TimedRewardsTest, CountdownsSurviveARelaunchAndUnknownIndicesPayNothing) {
  ASSERT_TRUE(shelf().Claim(1));
  Launch();
  EXPECT_FALSE(shelf().IsReady(1));
  EXPECT_FALSE(shelf().Claim(7));
  EXPECT_FALSE(shelf().Claim(-1));
  EXPECT_EQ(Prefs::GetInt("Coins"), shelf().rewards[1].coins);
}

TEST_F(TimedRewardsTest, AnUnreadableSavedTimeRestartsTheCountdown) {
  Prefs::SetString("TimedRewards.ReadyAt0", "soon");
  Launch();
  EXPECT_TRUE(engine::Log::CapturedContains("the saved time of reward 0 is unreadable"));
  // A damaged entry costs a full wait and does not make the reward ready.
  EXPECT_EQ(shelf().Remaining(0), shelf().rewards[0].cooldown);
  EXPECT_FALSE(shelf().Claim(0));
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
}

}  // namespace
