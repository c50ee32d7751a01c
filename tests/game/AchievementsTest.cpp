/*
 * Puts counts into the achievement records and checks what follows. Progress goes in through
 * CountForAchievements or the control, a record that reaches its target unlocks, and a claim
 * through the features object pays coins into Prefs. A claim has to follow the unlock, because a
 * locked record pays nothing.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "retention/AchievementsControl.h"
#include "retention/PlayCount.h"
#include "retention/ProgressAchievement.h"
#include "retention/ProgressAchievementHandle.h"
#include "support/RetentionFixture.h"

using engine::Prefs;
using game::AchievementsControl;
using game::CountForAchievements;
using game::PlayCount;
using game::ProgressAchievement;

namespace {

// These ids are also positions in the asset list, which the first test checks, so reordering the
// assets changes what they select.
constexpr int kFirstBlood = 0;
constexpr int kRoadWarrior = 1;
constexpr int kFirstVictory = 2;
constexpr int kScavenger = 5;
constexpr int kBountyHunter = 6;

class AchievementsTest : public RetentionTest {
 protected:
  AchievementsControl& control() { return *AchievementsControl::Instance(); }
  // The id must exist and belong to a progress record: FindAchievementByID answers an unknown id
  // with nullptr, and a reference dynamic_cast throws std::bad_cast on another type.
  ProgressAchievement& record(int id) {
    return dynamic_cast<ProgressAchievement&>(*control().FindAchievementByID(id));
  }
};

TEST_F(AchievementsTest, RecordsComeFromTheAssetsInPositionOrder) {
  ASSERT_GE(control().achievements.size(), 7u);
  for (std::size_t i = 0; i < control().achievements.size(); ++i)
    EXPECT_EQ(control().achievements[i]->id, static_cast<int>(i));
  EXPECT_EQ(control().FindAchievementByHeader("First Victory"), control().FindAchievementByID(2));
  EXPECT_EQ(control().FindAchievementByID(99), nullptr);
}

TEST_F(AchievementsTest, ReachingTheTargetExactlyUnlocksAndPaysOnce) {
  CountForAchievements(PlayCount::Kills);
  EXPECT_TRUE(record(kFirstBlood).isUnlocked);
  EXPECT_FALSE(record(kRoadWarrior).isUnlocked);
  // Both records count kills, so the one kill that completes the first also moves this one to 1.
  EXPECT_EQ(record(kRoadWarrior).progress, 1);

  features->OnClaimAchievement(kFirstBlood);
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);
  EXPECT_TRUE(engine::Log::CapturedContains("Claimed Achievement  With Index : 0"));
  features->OnClaimAchievement(kFirstBlood);
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);
  EXPECT_TRUE(engine::Log::CapturedContains("Achievement 0 was already claimed"));
}

TEST_F(AchievementsTest, LockedRecordsAndUnknownIdsPayNothing) {
  features->OnClaimAchievement(kFirstVictory);
  features->OnClaimAchievement(42);
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
}

TEST_F(AchievementsTest, OvershootingTheTargetUnlocksAndStopsAtIt) {
  control().AddProgressAchievementByID(kScavenger, 9);
  // 9 + 2 makes 11, but the stored count stops at the target of 10.
  control().AddProgressAchievementByID(kScavenger, 2);
  EXPECT_TRUE(record(kScavenger).isUnlocked);
  EXPECT_EQ(record(kScavenger).progress, 10);
  // Unlocked records move no more.
  control().AddProgressAchievementByID(kScavenger, 5);
  EXPECT_EQ(record(kScavenger).progress, 10);
}

TEST_F(AchievementsTest, TheRawRecordCountIsEightBit) {
  ProgressAchievement raw;
  raw.progress = 250;
  // On the bare record the sum wraps instead of stopping at a target: 250 + 10 = 260, and 260 -
  // 256 = 4.
  EXPECT_EQ(raw.AddProgress(10), 4);
  raw.targetProgressValue = 10;
  raw.progress = 11;
  EXPECT_TRUE(raw.Check());
  raw.Reset();
  EXPECT_EQ(raw.progress, 0);
  EXPECT_FALSE(raw.isUnlocked);
}

TEST_F(AchievementsTest, CoinsCountInThousandsWithTheRestCarried) {
  CountForAchievements(PlayCount::Coins, 2500);
  EXPECT_EQ(record(kBountyHunter).progress, 2);
  // The first call gave two steps and left 500 coins; 500 + 600 = 1100 gives one more and leaves
  // 100.
  CountForAchievements(PlayCount::Coins, 600);
  EXPECT_EQ(record(kBountyHunter).progress, 3);
  // A million coins is 1000 steps, more than eight bits hold, yet the record must still end at its
  // target of 50.
  CountForAchievements(PlayCount::Coins, 1000000);
  EXPECT_TRUE(record(kBountyHunter).isUnlocked);
  EXPECT_EQ(record(kBountyHunter).progress, 50);
}

TEST_F(AchievementsTest, ProgressUnlocksAndClaimsSurviveARelaunch) {
  CountForAchievements(PlayCount::Kills, 3);
  features->OnClaimAchievement(kFirstBlood);
  Launch();
  EXPECT_EQ(record(kRoadWarrior).progress, 3);
  EXPECT_TRUE(record(kFirstBlood).isUnlocked);
  EXPECT_TRUE(control().IsClaimed(kFirstBlood));
  features->OnClaimAchievement(kFirstBlood);
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);
}

TEST_F(AchievementsTest, WithTheResetFlagEveryLaunchStartsLockedButClaimsStayPaid) {
  CountForAchievements(PlayCount::Kills);
  features->OnClaimAchievement(kFirstBlood);
  // A second control is added by hand instead of calling Launch(), and the check asks it directly:
  // its record starts locked although a kill was counted.
  auto& fresh = engine::GameObject::Create("fresh").AddComponent<AchievementsControl>();
  EXPECT_FALSE(fresh.FindAchievementByID(kFirstBlood)->isUnlocked);
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);
}

TEST_F(AchievementsTest, HandleByIdAlwaysAddsOne) {
  auto& handle =
      engine::GameObject::Create("handle").AddComponent<game::ProgressAchievementHandle>();
  // The call by id overwrites this 5 with 1, while the call by header adds the field as it stands,
  // so the record goes 1 + 4 = 5 below.
  handle.countProgress = 5;
  handle.AddProgress(kRoadWarrior);
  EXPECT_EQ(handle.countProgress, 1);
  EXPECT_EQ(record(kRoadWarrior).progress, 1);
  handle.countProgress = 4;
  handle.AddProgress(std::string("Road Warrior"));
  EXPECT_EQ(record(kRoadWarrior).progress, 5);
  // A plain or missing record is left alone.
  handle.AddProgress(std::string("No such record"));
}

TEST_F(AchievementsTest, AnUnlockShowsThePopupForItsTime) {
  CountForAchievements(PlayCount::Kills);
  engine::GameObject* popup = control().prefabAchievement.get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(control().achievement_header->text, "First Blood");
  // The extra 0.1 s steps past the hiding time. The popup is switched off, not destroyed, so the
  // pointer taken above is still read afterwards.
  Seconds(control().timeOfDestroying + 0.1);
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
