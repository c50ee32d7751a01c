/*
 * Checks the controller's health display, health kits, recovery panel and inventory panel in the
 * small scene of VitalsTest. Most tests spawn the car, write health and the stored kit count
 * directly, call one controller or panel method and read the widgets. RecoveryPanelTest adds a way
 * to raise the panel without a hit, and the parameterised classes run its video and cancel paths
 * at different health values. Kit counts live in the preferences store, so the button and its
 * counter change only after a call that refreshes them.
 */
#include <gtest/gtest.h>

#include "VitalsFixture.h"
#include "engine/Log.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/AdsDouble.h"
#include "support/TestNames.h"

using engine::Time;
using game::Data_Container;
using game::PlayerPrefsHandler;

namespace {

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(VitalsTest, KitButtonHidesWithoutKitsAndComesBackWhenTheCountRises) {
  SpawnPlayer();
  PlayerPrefsHandler::SetHealthCount(0);
  controller->UpdateHealthButtonUi();
  EXPECT_FALSE(Shown(ui().healthRecoveryButton));
  EXPECT_EQ(ui().healthCountText->text, "0");

  // A pick-up, the reward panel or the shop raises the count, then refreshes.
  PlayerPrefsHandler::SetHealthCount(2);
  controller->UpdateHealthButtonUi();
  // The refresh must switch the button back on as well as change the number, since the earlier
  // call hid it.
  EXPECT_TRUE(Shown(ui().healthRecoveryButton));
  EXPECT_EQ(ui().healthCountText->text, "2");
}

TEST_F(VitalsTest, HealthBarShowsTheShareOfMaxXpOnceTheEnvironmentIsIn) {
  SpawnPlayer();
  registry->IsEnvLoaded = false;
  // A full bar serves as the marker: an update that ignored the flag would overwrite it with 0.5.
  ui().healthSlider->SetValue(1.0f);
  SetHealth(25.0f, 50);
  controller->UpdateHealthSlider();
  EXPECT_FLOAT_EQ(ui().healthSlider->value(), 1.0f);

  registry->IsEnvLoaded = true;
  controller->UpdateHealthSlider();
  // 25 of 50 is half the bar.
  EXPECT_FLOAT_EQ(ui().healthSlider->value(), 0.5f);

  // With a maxXp of 0 there is no share to compute, so the bar keeps its last value and the
  // problem is logged.
  SetHealth(25.0f, 0);
  controller->UpdateHealthSlider();
  EXPECT_FLOAT_EQ(ui().healthSlider->value(), 0.5f);
  EXPECT_TRUE(engine::Log::CapturedContains("maxXp is 0"));
}

struct LimitCase {
  int maxXp;
  float hp;
  bool warns;
};

// The limit is maxXp / 10 in whole numbers: 105 gives 10, not 10.5.
TEST_F(VitalsTest, LowHealthWarningShowsAtOrBelowATenthOfMaxXpInWholeNumbers) {
  SpawnPlayer();
  // The rows sit on both sides of the limit. For 105 it is 10, so 10.4 does not warn although it
  // is below 10.5; for 9 it is 0, so health of 0 warns and 0.5 does not.
  const LimitCase cases[] = {
      {100, 10.0f, true},   {100, 10.5f, false},   {105, 10.0f, true}, {105, 10.4f, false},
      {1000, 100.0f, true}, {1000, 101.0f, false}, {9, 0.0f, true},    {9, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "HP " << c.hp << " of " << c.maxXp);
    // The message is reset for each row, so a warning left by the row before cannot pass for a new
    // one.
    ui().HealthInfoObject->SetActive(false);
    ui().HealthInfoObjectText->text.clear();
    SetHealth(c.hp, c.maxXp);
    // Recovering nothing leaves health as it is and only brings the warning up to date; the call
    // without an argument is the one that uses a kit.
    controller->RecoverHealth(0.0f);
    EXPECT_EQ(Shown(ui().HealthInfoObject), c.warns);
    // The flag is not reset between rows. Since warning and quiet rows alternate, the quiet ones
    // also prove that it gets cleared.
    EXPECT_EQ(LowFlag(), c.warns);
    if (c.warns) {
      EXPECT_EQ(ui().HealthInfoObjectText->text, "LOW HEALTH, REFILL QUICKLY");
      EXPECT_EQ(ui().HealthInfoObjectText->color, kRed);
    }
  }
}

// Health and kits before the call, then what both must be after it.
struct KitCase {
  int maxXp;
  float hp;
  int kits;
  float hpAfter;
  int kitsAfter;
};

TEST_F(VitalsTest, HealthKitFillsUpSpendsOneOnlyWhenHurtAndClearsTheWarning) {
  SpawnPlayer();
  // A kit fills up to maxXp whatever was missing: 10 of 105 becomes 105, and 99.5 of 100 still
  // costs a whole kit. At 100 of 100 all 3 kits are kept.
  const KitCase cases[] = {
      {100, 10.0f, 3, 100.0f, 2}, {105, 10.0f, 1, 105.0f, 0},  {100, 99.5f, 2, 100.0f, 1},
      {2, 0.5f, 1, 2.0f, 0},      {100, 100.0f, 3, 100.0f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "HP " << c.hp << " of " << c.maxXp);
    PlayerPrefsHandler::SetHealthCount(c.kits);
    SetHealth(c.hp, c.maxXp);
    // Both signs of the warning are forced on, so each row must clear them, including the one at
    // full health that spends no kit.
    ui().HealthInfoObject->SetActive(true);
    ui().healthRecoveryButton->GetComponent<engine::Animator>()->SetBool("low", true);
    controller->RecoverHealth();
    EXPECT_FLOAT_EQ(player.damage->HP, c.hpAfter);
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), c.kitsAfter);
    EXPECT_FALSE(Shown(ui().HealthInfoObject));
    EXPECT_FALSE(LowFlag());
    EXPECT_EQ(ui().healthCountText->text, std::to_string(c.kitsAfter));
    // The rows that end with no kits also check that using the last one hides the button.
    EXPECT_EQ(Shown(ui().healthRecoveryButton), c.kitsAfter > 0);
  }
}

// Unlike the table above, this lets the controller raise the warning itself, at exactly the limit
// of 100 / 10, before the kit clears it.
TEST_F(VitalsTest, WarningAtHpTenOfHundredIsClearedByAKit) {
  SpawnPlayer();
  PlayerPrefsHandler::SetHealthCount(1);
  SetHealth(10.0f, 100);
  controller->RecoverHealth(0.0f);
  ASSERT_TRUE(Shown(ui().HealthInfoObject));
  controller->RecoverHealth();
  EXPECT_FLOAT_EQ(player.damage->HP, 100.0f);
  EXPECT_FALSE(Shown(ui().HealthInfoObject));
  EXPECT_FALSE(LowFlag());
}

// The button hides at 0, yet a stray call must not store a negative count.
TEST_F(VitalsTest, KitWithNoneLeftRecoversNothingAndKeepsTheCountAtZero) {
  SpawnPlayer();
  PlayerPrefsHandler::SetHealthCount(0);
  // At 30 of 100 the car is hurt, so the lack of kits is the one thing that can stop the recovery.
  SetHealth(30.0f, 100);
  controller->RecoverHealth();
  EXPECT_FLOAT_EQ(player.damage->HP, 30.0f);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 0);
  EXPECT_TRUE(engine::Log::CapturedContains("No health kit left"));
}

class RecoveryPanelTest : public VitalsTest {
 protected:
  // Calls the danger-zone method directly instead of dealing damage, so the panel can be raised at
  // any health, even full, without waiting for the opening seconds to pass.
  void RaisePanel(float hp, int maxXp = 100) {
    SpawnPlayer();
    SetHealth(hp, maxXp);
    controller->IsNearToDieDangerHealthZone();
  }

  // The opposite of what raising the panel does: panel away, controls and indicators back, normal
  // speed, and the flag cleared so that the panel can be raised again.
  void ExpectPlayResumed() {
    EXPECT_FALSE(Shown(ui().recoverHealthPannel));
    EXPECT_TRUE(Shown(ui().playerControlsPanel));
    EXPECT_TRUE(Shown(ui().indicationCanvas));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(state->recoveryHealthPanelPopUpFlag);
  }
};

TEST_F(RecoveryPanelTest, DangerZoneFreezesPlayBehindThePanelOnlyOnce) {
  RaisePanel(4.0f);
  EXPECT_TRUE(state->recoveryHealthPanelPopUpFlag);
  EXPECT_TRUE(Shown(ui().recoverHealthPannel));
  EXPECT_FALSE(Shown(ui().playerControlsPanel));
  EXPECT_FALSE(Shown(ui().indicationCanvas));
  EXPECT_TRUE(health3DModel->activeSelf());
  EXPECT_EQ(timerText->text, "10");
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);

  // The freeze is undone by hand, so a second raise that took effect would show. The flag is still
  // set, which is why nothing may change.
  Time::SetTimeScale(1.0f);
  ui().playerControlsPanel->SetActive(true);
  controller->IsNearToDieDangerHealthZone();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(ui().playerControlsPanel));
}

TEST_F(RecoveryPanelTest, CountdownRunsInRealTimeStopsAtZeroAndRestartsWithThePanel) {
  RaisePanel(4.0f);
  // Three whole seconds have passed, so 10 has become 7; the extra half keeps the check away from
  // a tick. At a time scale of 0.01, game time would have moved by just 0.035 seconds.
  Seconds(3.5);
  EXPECT_EQ(timerText->text, "7");
  // This makes 13.5 seconds in all, well past the end, and the count must stop at 0 instead of
  // going negative.
  Seconds(10.0);
  EXPECT_EQ(timerText->text, "0");
  EXPECT_EQ(recoveryPanel->_time, 0);

  // A not-now button closes it and leaves the flag; cancel and a new raise bring it back.
  ui().recoverHealthPannel->SetActive(false);
  EXPECT_FALSE(health3DModel->activeSelf());
  // While the flag is set, another raise is ignored, so it has to be cleared first.
  state->recoveryHealthPanelPopUpFlag = false;
  controller->IsNearToDieDangerHealthZone();
  EXPECT_EQ(timerText->text, "10");
  EXPECT_TRUE(health3DModel->activeSelf());
  Seconds(1.5);
  // One second off a fresh 10 shows that the countdown started again.
  EXPECT_EQ(timerText->text, "9");
}

struct VideoCase {
  float hp;
  int kits;
  int kitsAfter;
};

class RecoveryVideoTest : public RecoveryPanelTest,
                          public testing::WithParamInterface<VideoCase> {};

// The video adds a kit and the recovery spends it again unless health was already full.
TEST_P(RecoveryVideoTest, WatchedVideoRestoresHealthAndResumesPlay) {
  const VideoCase& c = GetParam();
  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  RaisePanel(c.hp);
  PlayerPrefsHandler::SetHealthCount(c.kits);
  // Starts from a different id, so the 10 found below must have been written by
  // ConfirmToWatchVideo.
  Data_Container::currentRewardedAdId = 11;
  recoveryPanel->ConfirmToWatchVideo();
  EXPECT_EQ(Data_Container::currentRewardedAdId.get(), 10);
  EXPECT_EQ(AdsShown(), 1);
  Frames(2);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), c.kitsAfter);
  EXPECT_FLOAT_EQ(player.damage->HP, 100.0f);
  ExpectPlayResumed();
}

// At 3 HP the kits go 2 + 1 - 1 = 2, at full health 2 + 1 = 3, and at -2 HP 0 + 1 - 1 = 0. The
// last row shows that a car below zero can still be saved.
INSTANTIATE_TEST_SUITE_P(Health, RecoveryVideoTest,
                         testing::Values(VideoCase{3.0f, 2, 2}, VideoCase{100.0f, 2, 3},
                                         VideoCase{-2.0f, 0, 0}),
                         [](const auto& test) { return TestName("Hp", test.param.hp); });

TEST_F(RecoveryPanelTest, WithoutRewardedAdsThePanelStaysUp) {
  RaisePanel(3.0f);
  PlayerPrefsHandler::SetHealthCount(1);
  recoveryPanel->ConfirmToWatchVideo();
  Frames(5);
  EXPECT_EQ(AdsShown(), 0);
  // The id is written even though no ad was shown, so it does not prove that a video ran.
  EXPECT_EQ(Data_Container::currentRewardedAdId.get(), 10);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 1);
  EXPECT_FLOAT_EQ(player.damage->HP, 3.0f);
  EXPECT_TRUE(Shown(ui().recoverHealthPannel));
  EXPECT_TRUE(state->recoveryHealthPanelPopUpFlag);
}

// The win sequence owns the panels and the time scale by then.
TEST_F(RecoveryPanelTest, VideoPaidAfterTheLevelWasWonOnlyHealsAndClosesThePanel) {
  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  RaisePanel(3.0f);
  PlayerPrefsHandler::SetHealthCount(1);
  // The win is marked while the panel is already up, as if it had come before the video was paid.
  state->isLevelWinCalledFlag = true;
  // This scale is neither the frozen 0.01 nor the normal 1, so a write of either one would show.
  Time::SetTimeScale(0.3f);
  recoveryPanel->ConfirmToWatchVideo();
  Frames(2);
  EXPECT_FLOAT_EQ(player.damage->HP, 100.0f);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 1);
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  EXPECT_FALSE(Shown(ui().playerControlsPanel));
  // The flag stays set because the step that resumes play is left out after a win.
  EXPECT_TRUE(state->recoveryHealthPanelPopUpFlag);
}

struct CancelCase {
  float hp;
  bool survives;
};

class RecoveryCancelTest : public RecoveryPanelTest,
                           public testing::WithParamInterface<CancelCase> {};

// The limit is strict: a car at exactly 0 survives the cancel, one at -0.5 does not.
TEST_P(RecoveryCancelTest, CancelClosesThePanelAndKillsOnlyBelowZero) {
  const CancelCase& c = GetParam();
  RaisePanel(c.hp);
  const engine::Ref<engine::GameObject> car(player.root);
  recoveryPanel->CancelHealthFill();
  // Checked before a frame runs, so the call itself has to resume play, even when the car is lost.
  ExpectPlayResumed();
  Frames(2);
  EXPECT_EQ(static_cast<bool>(car), c.survives);
}

INSTANTIATE_TEST_SUITE_P(Health, RecoveryCancelTest,
                         testing::Values(CancelCase{0.0f, true}, CancelCase{3.0f, true},
                                         CancelCase{-0.5f, false}),
                         [](const auto& test) { return TestName("Hp", test.param.hp); });

// No car is spawned here: opening and closing the inventory must work without one.
TEST_F(VitalsTest, InventoryPanelSlowsPlayBehindItAndCloses) {
  controller->OpenInventoryPannel();
  EXPECT_TRUE(Shown(ui().inventoryPannel));
  EXPECT_FALSE(Shown(ui().gamePlayHud));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
  controller->CloseInventoryPannel();
  EXPECT_FALSE(Shown(ui().inventoryPannel));
  EXPECT_TRUE(Shown(ui().gamePlayHud));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
