/*
 * Plays the near-death, giving-up and shooting flows in the loaded gameplay scene, pressing its
 * buttons by object name. The health tests load the scene, wait out the opening seconds, land one
 * hit that raises the recovery panel, then press a button and let frames pass. What they check
 * afterwards is the health, the panels, the time scale and the level-failed flag. The shooting
 * test instead writes ammunition to the store before loading, because the car reads it on
 * spawning.
 */
#include <gtest/gtest.h>

#include "ads/ShowAdsController.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/AdsDouble.h"
#include "support/GameplayFixture.h"
#include "ui/HoldButton.h"

using engine::Time;
using game::PlayerPrefsHandler;

namespace {

// A HoldButton takes precedence over a plain Button on the same object. The result is false when
// the object is not found, has neither component, or its button does not accept the press, so
// callers assert on it.
bool Press(const std::string& name) {
  engine::GameObject* object = engine::FindGameObject(name);
  if (!object) return false;
  if (auto* held = object->GetComponent<game::HoldButton>()) return held->Press();
  auto* button = object->GetComponent<engine::Button>();
  return button && button->Press();
}

class VitalsSceneTest : public GameplayTest {
 protected:
  // A hit from full health that leaves the player at `hpLeft`, once the first ten seconds
  // without hand-over are over.
  game::VehicleDamage& HitIntoTheDangerZone(float hpLeft) {
    // The wait ends at 11 rather than 10 seconds to stay clear of the limit. EXPECT is used
    // because an ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(StepUntil([] { return Time::time() > 11.0f; }, 60.0));
    game::VehicleDamage& damage = *registry()->Player_Damage_Component();
    damage.HP = static_cast<float>(damage.maxXp);
    // The damage is worked out from the health aimed at: with a maxXp of 100, a target of -4 needs
    // a hit of 104.
    damage.ApplyDamage(weapons::DamageRecord{damage.HP - hpLeft, {}});
    return damage;
  }
};

TEST_F(VitalsSceneTest, NearDeathHitRaisesThePanelAndItsVideoRepairsTheCar) {
  ASSERT_TRUE(LoadGamePlay());
  // The video has to be ready before the button is pressed, or no reward would follow.
  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  PlayerPrefsHandler::SetHealthCount(1);
  game::VehicleDamage& damage = HitIntoTheDangerZone(1.0f);
  ASSERT_TRUE(state()->recoveryHealthPanelPopUpFlag);
  EXPECT_TRUE(ui().recoverHealthPannel->activeSelf());
  EXPECT_FALSE(ui().playerControlsPanel->activeSelf());
  // Play is slowed to a hundredth rather than stopped, so game time still creeps on behind the
  // panel.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);

  ASSERT_TRUE(Press("btnWatchVideoHealth"));
  Frames(2);
  EXPECT_FLOAT_EQ(damage.HP, static_cast<float>(damage.maxXp));
  // The count ends where it began: 1 kit, plus 1 for the video, minus 1 spent on the repair.
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 1);
  EXPECT_FALSE(ui().recoverHealthPannel->activeSelf());
  EXPECT_TRUE(ui().playerControlsPanel->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(state()->recoveryHealthPanelPopUpFlag);
}

TEST_F(VitalsSceneTest, GivingUpAfterAHitBelowZeroEndsTheRun) {
  ASSERT_TRUE(LoadGamePlay());
  // The hand-over leaves a car below zero alive; the panel decides.
  HitIntoTheDangerZone(-4.0f);
  ASSERT_TRUE(state()->recoveryHealthPanelPopUpFlag);
  // The reference turns false once the car is destroyed, where a plain pointer would dangle.
  const engine::Ref<engine::GameObject> car(player());
  ASSERT_TRUE(car);

  ASSERT_TRUE(Press("btnCancel"));
  Frames(2);
  EXPECT_FALSE(car);
  EXPECT_TRUE(state()->isLevelFailedCalledFlag);
}

// The controller's first frame comes before the environment; the spawned car loads its
// launchers and the counters from the store itself.
TEST_F(VitalsSceneTest, SpawnedCarShowsTheStoredAmmunitionAndFiresFromTheHeldButtons) {
  PlayerPrefsHandler::SetBulletCount(7);
  PlayerPrefsHandler::SetMissileCount(0);
  ASSERT_TRUE(LoadGamePlay());
  Frames(1);
  EXPECT_EQ(ui().bulletsCountText->text, "7");
  EXPECT_EQ(ui().missilesCountText->text, "0");
  EXPECT_TRUE(ui().bulletShootingButton->activeSelf());
  // An empty stock hides the button, while its counter goes on showing 0.
  EXPECT_FALSE(ui().missileShootingButton->activeSelf());

  ASSERT_TRUE(StepUntil([] { return Time::time() > 2.0f; }, 30.0));
  ASSERT_TRUE(Press("bulletShootingButton"));
  // One press is enough to fire all seven bullets, because nothing releases the held button.
  ASSERT_TRUE(StepUntil([] { return PlayerPrefsHandler::BulletCount() == 0; }, 30.0));
  // The stored count reaches 0 first; these frames give the input flag and the widgets time to
  // follow.
  Frames(60);
  // The button was never released, so the flag must have dropped because the ammunition ran out.
  EXPECT_FALSE(state()->ShootBulletInputFlag);
  EXPECT_FALSE(ui().bulletShootingButton->activeSelf());
  EXPECT_EQ(ui().bulletsCountText->text, "0");
}

// Either not-now button puts the panel away for the run; the car must still be mortal.
struct NotNowCase {
  // The name of the button object, and the health left by the hit: below zero the car is already
  // lost, at 1 it still needs another hit.
  const char* button;
  float hpLeft;
};

class NotNowTest : public VitalsSceneTest, public ::testing::WithParamInterface<NotNowCase> {};

TEST_P(NotNowTest, ClosesThePanelAndTheRunStillFails) {
  ASSERT_TRUE(LoadGamePlay());
  game::VehicleDamage& damage = HitIntoTheDangerZone(GetParam().hpLeft);
  ASSERT_TRUE(state()->recoveryHealthPanelPopUpFlag);
  const engine::Ref<engine::GameObject> car(player());

  ASSERT_TRUE(Press(GetParam().button));
  Frames(1);
  EXPECT_FALSE(ui().recoverHealthPannel->activeSelf());
  EXPECT_TRUE(ui().playerControlsPanel->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // A car left at 1 HP dies of the next hit, even one past the hand-over interval.
  Seconds(11.0);
  // A car left below zero may be gone by now, and `damage` would then refer to a destroyed
  // component, hence the check.
  if (car) damage.ApplyDamage(weapons::DamageRecord{1.0f, {}});
  Frames(2);
  EXPECT_FALSE(car);
  EXPECT_TRUE(state()->isLevelFailedCalledFlag);
}

INSTANTIATE_TEST_SUITE_P(Buttons, NotNowTest,
                         ::testing::Values(NotNowCase{"btnNotNow", -4.0f},
                                           NotNowCase{"btnNotNow", 1.0f},
                                           NotNowCase{"btnNotNowRewarded", -4.0f},
                                           NotNowCase{"btnNotNowRewarded", 1.0f}),
                         [](const ::testing::TestParamInfo<NotNowCase>& param) {
                           // Adding the health to the button name keeps the four case names
                           // distinct, as GoogleTest requires, for instance btnNotNowBelowZero.
                           return std::string(param.param.button) +
                                  (param.param.hpLeft < 0.0f ? "BelowZero" : "AtOneHp");
                         });

}  // namespace
