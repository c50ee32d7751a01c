/*
 * Hits, rams and shoots vehicles and checks what the damage model makes of it: health, smoke and
 * bent tyres, the player's warnings, the recovery panel, wrecks, kill counts and the level's
 * outcome. Damage arrives either as a record, which can carry an owner and a source, or as a bare
 * integer, and the two forms follow different rules for looks, warnings and the first ten seconds.
 * The player starts with 1000 health and an enemy with 100 unless a test asks for more. Wrecks are
 * built during the fatal hit itself, while the car goes away by the next frame, so many tests step
 * one frame before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "combat/vehicle/CarController.h"
#include "combat/vehicle/ShieldController.h"
#include "combat/weapons/rocketController.h"
#include "engine/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/PooledObject.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"

using game::VehicleDamage;
using weapons::DamageRecord;

namespace {

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// Names no damage source, so tests that care which weapon made the kill build their own record.
DamageRecord Hit(float damage, engine::GameObject* owner = nullptr) { return {damage, owner}; }

// A lookup by name returns a single object even when there are two; counting shows a duplicate.
int CountNamed(const std::string& name) {
  int count = 0;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) { count += object.name == name ? 1 : 0; }, true);
  return count;
}

}  // namespace

// ---- creation and looks ----

TEST_F(DamageTest, CreationTakesTheTemplateHpAsMaximumAndReEnablingRestoresIt) {
  // The fraction tells apart what is cut and what is not: the maximum drops to 250, while the
  // thresholds come from the full 250.7 and are 62.675.
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f}, 0.0f, 250.7f);
  VehicleDamage& damage = DamageOf(enemy);
  EXPECT_EQ(damage.maxXp, 250);
  EXPECT_FLOAT_EQ(damage.smokeDamage, 250.7f * 0.25f);
  EXPECT_FLOAT_EQ(damage.tyresDamages, 250.7f * 0.25f);
  EXPECT_FLOAT_EQ(damage.HP, 250.0f);

  // Leaves 150, so the 250 read after switching the enemy off and on must come from the
  // re-enabling.
  damage.ApplyDamage(Hit(100.0f));
  enemy.SetActive(false);
  enemy.SetActive(true);
  EXPECT_FLOAT_EQ(damage.HP, 250.0f);
}

TEST_F(DamageTest, DamageLooksFollowTheThresholdsAndRecoveryUndoesThem) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  VehicleDamage& damage = DamageOf(enemy);
  engine::GameObject& smoke = engine::GameObject::Create("smokeEffect", &enemy);
  // Off to begin with, so that finding it on later can only be the work of the damage.
  smoke.SetActive(false);
  engine::GameObject& tyre = engine::GameObject::Create("tyre", &enemy);
  damage.smokeEffect = smoke;
  damage.tyre = tyre;
  auto tyreYaw = [&] { return tyre.transform().localEulerAngles().y; };

  damage.ApplyDamage(Hit(74.0f));  // 26 left, the thresholds are 25
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_NEAR(tyreYaw(), 0.0f, 1e-3f);

  // 26 becomes 24, which is below 25, so the smoke and the ten degree bend appear with this hit.
  damage.ApplyDamage(Hit(2.0f));
  EXPECT_TRUE(smoke.activeSelf());
  EXPECT_NEAR(tyreYaw(), 10.0f, 1e-3f);

  // Hidden by hand so that the recovery has to switch it on again as well as straighten it.
  tyre.SetActive(false);
  damage.RecoverHealth(1.0f);
  EXPECT_FLOAT_EQ(damage.HP, 100.0f);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_TRUE(tyre.activeSelf());
  EXPECT_NEAR(tyreYaw(), 0.0f, 1e-3f);
  EXPECT_TRUE(enemy.GetComponent<vehicle::VehicleController>()->repairNow);
}

TEST_F(DamageTest, AHiddenTyreIsNotBent) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  VehicleDamage& damage = DamageOf(enemy);
  engine::GameObject& tyre = engine::GameObject::Create("tyre", &enemy);
  tyre.SetActive(false);
  damage.tyre = tyre;
  // Leaves 10, well under the tyre threshold of 25, so only the tyre being hidden can keep it
  // straight.
  damage.ApplyDamage(Hit(90.0f));
  EXPECT_NEAR(tyre.transform().localEulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(DamageTest, IntegerDamageLeavesTheLooksAlone) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  VehicleDamage& damage = DamageOf(enemy);
  engine::GameObject& smoke = engine::GameObject::Create("smokeEffect", &enemy);
  smoke.SetActive(false);
  engine::GameObject& tyre = engine::GameObject::Create("tyre", &enemy);
  damage.smokeEffect = smoke;
  damage.tyre = tyre;
  // The same 90 as a record would cross both thresholds; the whole-number form lowers health and
  // stops there.
  damage.ApplyDamage(90);
  EXPECT_FLOAT_EQ(damage.HP, 10.0f);
  EXPECT_FALSE(smoke.activeSelf());
  EXPECT_NEAR(tyre.transform().localEulerAngles().y, 0.0f, 1e-3f);
}

// Compares for exact equality, since adding back a missing share in floats could end just beside
// 1000 for values such as 333.3 or 0.01.
TEST_F(DamageTest, RecoverHealthOfOneRefillsToExactlyTheMaximum) {
  for (const float hp : {1000.0f, 999.5f, 333.3f, 0.01f, 0.0f}) {
    SCOPED_TRACE(hp);
    playerDamage->HP = hp;
    playerDamage->RecoverHealth(1.0f);
    EXPECT_EQ(playerDamage->HP, 1000.0f);
  }
  EXPECT_FLOAT_EQ(ui().healthSlider->value(), 1.0f);
}

// ---- the player's warnings and the hand-over to the recovery panel ----

struct LowHealthCase {
  int maxXp;
  // Health the single hit should leave, which may be below zero or a fraction.
  float hpAfterHit;
  bool warned;
  bool handedOver;
};

class LowHealthTest : public DamageTest, public ::testing::WithParamInterface<LowHealthCase> {};

// The warning limit is maxXp / 10 and the hand-over limit maxXp / 20, in whole numbers.
TEST_P(LowHealthTest, OneHitAfterTheFirstTenSeconds) {
  const LowHealthCase c = GetParam();
  // Gets past the first ten seconds, in which a record hit does not hand over to the panel.
  Seconds(10.5);
  playerDamage->maxXp = c.maxXp;
  playerDamage->HP = static_cast<float>(c.maxXp);
  // The hit is worked out backwards from the health it should leave: 1000 to 101 takes 899, and
  // 1000 to -5 takes 1005.
  playerDamage->ApplyDamage(Hit(c.maxXp - c.hpAfterHit));
  Frames(1);

  EXPECT_EQ(Shown(ui().HealthInfoObject), c.warned);
  EXPECT_EQ(ui().healthRecoveryButton->GetComponent<engine::Animator>()->GetBool("low"), c.warned);
  if (c.warned) {
    EXPECT_EQ(ui().HealthInfoObjectText->text, "LOW HEALTH, REFILL QUICKLY");
    EXPECT_EQ(ui().HealthInfoObjectText->color, kRed);
  }
  EXPECT_EQ(Shown(ui().recoverHealthPannel), c.handedOver);
  EXPECT_EQ(state->recoveryHealthPanelPopUpFlag, c.handedOver);
  // The hand-over leaves the vehicle to the panel, even below zero.
  EXPECT_TRUE(registry->player);
  EXPECT_FALSE(state->isLevelFailedCalledFlag);
}

// Both limits are inclusive. A maximum of 1000 gives 100 and 50, so 101 is silent, 100 warns and
// 50 hands over. A maximum of 15 gives 1 and 0, so 0.5 warns but is still above the hand-over. A
// maximum of 8 gives 0 for both, so 1 is silent and 0 triggers both at once.
INSTANTIATE_TEST_SUITE_P(Thresholds, LowHealthTest,
                         ::testing::Values(LowHealthCase{1000, 101.0f, false, false},
                                           LowHealthCase{1000, 100.0f, true, false},
                                           LowHealthCase{1000, 51.0f, true, false},
                                           LowHealthCase{1000, 50.0f, true, true},
                                           LowHealthCase{1000, -5.0f, true, true},
                                           LowHealthCase{15, 1.0f, true, false},
                                           LowHealthCase{15, 0.5f, true, false},
                                           LowHealthCase{8, 1.0f, false, false},
                                           LowHealthCase{8, 0.0f, true, true}),
                         [](const auto& param) {
                           // GoogleTest allows no minus sign or decimal point in a test name, so
                           // they are spelled out: -5 gives Max1000HpMinus5 and 0.5 gives
                           // Max15Hp0AndAHalf.
                           const float hp = param.param.hpAfterHit;
                           const int whole = static_cast<int>(std::abs(hp));
                           return "Max" + std::to_string(param.param.maxXp) + "Hp" +
                                  (hp < 0.0f ? "Minus" : "") + std::to_string(whole) +
                                  (std::abs(hp) > whole ? "AndAHalf" : "");
                         });

TEST_F(DamageTest, AHitThatLeavesHealthAboveTheLimitTakesTheWarningDown) {
  // Leaves 50, which warns. The refill and the hit of 1 then leave 999, far above the limit of
  // 100.
  playerDamage->ApplyDamage(Hit(950.0f));
  ASSERT_TRUE(Shown(ui().HealthInfoObject));
  playerDamage->RecoverHealth(1.0f);
  playerDamage->ApplyDamage(Hit(1.0f));
  EXPECT_FALSE(Shown(ui().HealthInfoObject));
  EXPECT_FALSE(ui().healthRecoveryButton->GetComponent<engine::Animator>()->GetBool("low"));
}

TEST_F(DamageTest, DuringTheFirstTenSecondsThereIsNoHandOverAndALethalHitKills) {
  // Guards the premise: if the set-up ever ran past ten seconds, the hit below would hand over and
  // the test would be about another rule.
  ASSERT_LT(engine::Time::time(), 10.0f);
  // Leaves 30, under the hand-over limit of 50, yet no panel opens this early. The 40 that follows
  // takes health to -10 and kills.
  playerDamage->ApplyDamage(Hit(970.0f));
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FLOAT_EQ(playerDamage->HP, 30.0f);

  playerDamage->ApplyDamage(Hit(40.0f));
  Frames(1);
  EXPECT_FALSE(registry->player);
  EXPECT_TRUE(state->isLevelFailedCalledFlag);
}

TEST_F(DamageTest, ALethalHitWithinTenSecondsOfAHandOverKills) {
  Seconds(10.5);
  // Leaves 40, so the panel opens with health still above zero. That opening starts another ten
  // seconds without a hand-over, and the next hit, down to -10, is lethal.
  playerDamage->ApplyDamage(Hit(960.0f));
  ASSERT_TRUE(Shown(ui().recoverHealthPannel));
  // The panel would decide; a hit arriving meanwhile is within the ten seconds.
  playerDamage->ApplyDamage(Hit(50.0f));
  Frames(1);
  EXPECT_FALSE(registry->player);
  EXPECT_TRUE(state->isLevelFailedCalledFlag);
}

TEST_F(DamageTest, BelowZeroEveryHitIsIgnoredUntilThePanelDecides) {
  Seconds(10.5);
  // This hit opens the panel with health already at -10. From there both forms of damage are
  // dropped, unlike a hit that arrives while health is still positive.
  playerDamage->ApplyDamage(Hit(1010.0f));
  ASSERT_TRUE(Shown(ui().recoverHealthPannel));
  playerDamage->ApplyDamage(Hit(100.0f));
  playerDamage->ApplyDamage(100);
  Frames(1);
  EXPECT_FLOAT_EQ(playerDamage->HP, -10.0f);
  EXPECT_TRUE(registry->player);
  EXPECT_FALSE(state->isLevelFailedCalledFlag);
}

TEST_F(DamageTest, IntegerDamageHandsOverWithoutTheTenSecondRule) {
  ASSERT_LT(engine::Time::time(), 10.0f);
  // Leaves 40 within the first ten seconds, where a record would not open the panel. The bare form
  // opens it, but without the low health text.
  playerDamage->ApplyDamage(960);
  EXPECT_TRUE(Shown(ui().recoverHealthPannel));
  EXPECT_FALSE(Shown(ui().HealthInfoObject));
}

TEST_F(DamageTest, IntegerDamageKillsNothingOnceTheLevelIsWon) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  state->isLevelWinCalledFlag = true;
  // 200 against 100 health would be fatal at any other time. A record hit still kills after the
  // win, so this exemption belongs to the bare form.
  DamageOf(enemy).ApplyDamage(200);
  Frames(1);
  EXPECT_EQ(registry->enemiesCarContainer.size(), 1u);
  EXPECT_TRUE(registry->enemiesCarContainer[0]);
  EXPECT_EQ(state->enemiesKilled, 0);
}

// ---- rams, on the vehicle package's cars ----

class RamTest : public DamageTest {
 protected:
  // Steps until `victim` has taken damage (both sides are told of a contact in the same step).
  bool RunUntilHit(const VehicleDamage& victim, double seconds = 3.0) {
    // Any change in health counts as the hit. Returning in that very frame lets callers read the
    // cost of the first contact before the cars can touch again.
    const float before = victim.HP;
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      Frames(1);
      if (victim.HP != before) return true;
    }
    return false;
  }
};

struct RamCase {
  std::string name;
  float enemyYaw;
  // Full strength is 100; the side gives 70 percent of it and the front 30.
  float damageToEnemy;
  float damageToPlayer;  // the slower enemy's own hitDamage of 80, scaled, and half of its own
  std::string banner;
  engine::Color color;
  int perfectSounds;
};

class RamAngleTest : public RamTest, public ::testing::WithParamInterface<RamCase> {};

// The player drives into an enemy standing still, hitting its back, its side or its front.
TEST_P(RamAngleTest, FasterPlayerRamsAStandingEnemy) {
  const RamCase c = GetParam();
  // 1000 health lets the enemy survive every angle, so its loss can be read as a plain difference.
  // At yaw 0 it faces away from the player and is hit in the back.
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 9.0f}, c.enemyYaw, 1000.0f);
  Seconds(1.0);
  Drive(*player, 15.0f);
  ASSERT_TRUE(RunUntilHit(DamageOf(enemy)));

  EXPECT_FLOAT_EQ(1000.0f - DamageOf(enemy).HP, c.damageToEnemy);
  EXPECT_FLOAT_EQ(1000.0f - playerDamage->HP, c.damageToPlayer);
  // A ram records no owner, unlike a shot, which names its shooter.
  EXPECT_FALSE(DamageOf(enemy).LatestHit);
  ASSERT_TRUE(Shown(ui().DamageInfoObject));
  EXPECT_EQ(ui().DamageInfoObjectText->text, c.banner);
  EXPECT_EQ(ui().DamageInfoObjectText->color, c.color);
  EXPECT_EQ(audio.Played("Perfect"), c.perfectSounds);
}

// The player's loss is half the enemy's scaled 80 plus half of what the player dealt. Rear: 40 +
// 50 = 90. Side: 28 + 35 = 63. Head-on: 12 + 15 = 27.
INSTANTIATE_TEST_SUITE_P(
    Angles, RamAngleTest,
    ::testing::Values(RamCase{"Rear", 0.0f, 100.0f, 40.0f + 50.0f, "MAX DAMAGE", kRed, 1},
                      RamCase{"Side", 90.0f, 70.0f, 80.0f * 0.7f * 0.5f + 35.0f, "GOOD HIT",
                              kYellow, 0},
                      RamCase{"HeadOn", 180.0f, 30.0f, 80.0f * 0.3f * 0.5f + 15.0f, "BAD HIT",
                              engine::Color::White(), 0}),
    [](const auto& param) { return param.param.name; });

TEST_F(RamTest, HeadOnTheFasterPlayerDealsThirtyTakesHalfOfItAndTheSlowerRamsBackAtFifteenPercent) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f}, 180.0f, 1000.0f);
  Seconds(1.0);
  Drive(*player, 20.0f);
  Drive(enemy, 5.0f);
  ASSERT_TRUE(RunUntilHit(DamageOf(enemy)));

  EXPECT_FLOAT_EQ(1000.0f - DamageOf(enemy).HP, 30.0f);
  // 12 for the enemy's answer and 15 for the player's own ram make 27, the same as against a
  // standing car. The closing speed is past 12 m/s in both cases, so the enemy's extra speed adds
  // nothing.
  EXPECT_FLOAT_EQ(1000.0f - playerDamage->HP, 80.0f * 0.15f + 15.0f);
  EXPECT_EQ(ui().DamageInfoObjectText->text, "BAD HIT");
}

TEST_F(RamTest, ASlowerPlayerRearEndedDealsHalfItsHitDamageWithNoBannerAndTheRammerPaysToo) {
  // An odd figure, so that halving in whole numbers shows: 37 and not 37.5.
  playerDamage->hitDamage = 75;
  // Behind the player and facing the same way, so the faster enemy runs into the player's back.
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, -12.0f}, 0.0f, 1000.0f);
  Seconds(1.0);
  Drive(*player, 5.0f);
  Drive(enemy, 20.0f);
  ASSERT_TRUE(RunUntilHit(DamageOf(enemy)));

  // 75 / 2 in whole numbers, and half of its own 80
  EXPECT_FLOAT_EQ(1000.0f - DamageOf(enemy).HP, 37.0f + 40.0f);
  // The rear angle scales the enemy's 80 by one, and the player's answer costs the player nothing
  // more.
  EXPECT_FLOAT_EQ(1000.0f - playerDamage->HP, 80.0f);
  EXPECT_FALSE(Shown(ui().DamageInfoObject));
  EXPECT_EQ(audio.Played("Perfect"), 0);
}

// Cars that meet at a crawl only touch; from there the ram grows with the closing speed up to
// its full strength at 12 m/s.
struct RamSpeedCase {
  std::string name;
  float speed;
  float damageToEnemy;
};

class RamSpeedTest : public RamTest, public ::testing::WithParamInterface<RamSpeedCase> {};

TEST_P(RamSpeedTest, TheRamGrowsWithTheClosingSpeed) {
  const RamSpeedCase c = GetParam();
  // Less than a metre between the bumpers, so the crawl still gets there.
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 5.0f}, 0.0f, 1000.0f);
  Seconds(1.0);
  Drive(*player, c.speed);
  const bool hit = RunUntilHit(DamageOf(enemy));
  // Without this the touch case would also pass if the car had stopped short and met nothing.
  ASSERT_GT(player->transform().position().z, 0.5f) << "the car never reached the enemy";
  if (c.damageToEnemy == 0.0f) {
    EXPECT_FALSE(hit);
    EXPECT_FLOAT_EQ(playerDamage->HP, 1000.0f) << "a touch cost the player";
    EXPECT_FALSE(Shown(ui().DamageInfoObject));
    return;
  }
  ASSERT_TRUE(hit);
  // The speed at contact comes out of the simulation and need not be exactly the one asked for,
  // hence the ten percent: 45 to 55 is accepted for the half ram.
  EXPECT_NEAR(1000.0f - DamageOf(enemy).HP, c.damageToEnemy, c.damageToEnemy * 0.1f);
}

// A straight line through 50 at 7.5 m/s and 100 at 12 reaches zero at 3, so 2 m/s is a mere touch,
// while 20 is already capped at the full 100.
INSTANTIATE_TEST_SUITE_P(Speeds, RamSpeedTest,
                         ::testing::Values(RamSpeedCase{"Touch", 2.0f, 0.0f},
                                           RamSpeedCase{"Half", 7.5f, 50.0f},
                                           RamSpeedCase{"Full", 20.0f, 100.0f}),
                         [](const auto& param) { return param.param.name; });

struct NoRamCase {
  std::string name;
  std::string tag;
  // Whether the box has a Rigidbody; without one it is fixed scenery.
  bool body;
  bool damageModel;
};

class NoRamTest : public RamTest, public ::testing::WithParamInterface<NoRamCase> {};

TEST_P(NoRamTest, TakesNoRamDamageAndShowsNoBanner) {
  const NoRamCase c = GetParam();
  engine::GameObject& box = engine::GameObject::Create(c.name);
  box.tag = c.tag;
  // Half of its 1.6 height, so the box stands on the ground with its near face at z = 8.5.
  box.transform().SetPosition({0.0f, 0.8f, 9.0f});
  box.AddComponent<engine::BoxCollider>().SetSize({3.0f, 1.6f, 1.0f});
  if (c.body) box.AddComponent<engine::Rigidbody>().SetMass(1500.0f);
  VehicleDamage* damage = c.damageModel ? &box.AddComponent<VehicleDamage>() : nullptr;
  Seconds(1.0);
  Drive(*player, 15.0f);
  Seconds(1.5);

  // Taking no damage means something only if the car really got as far as the box.
  ASSERT_GT(player->transform().position().z, 4.0f) << "the car never reached the box";
  if (damage) {
    // Nothing set this value: 100 is what a newly added damage model holds.
    EXPECT_FLOAT_EQ(damage->HP, 100.0f);
  }
  EXPECT_FALSE(Shown(ui().DamageInfoObject));
  EXPECT_EQ(audio.Played("Perfect"), 0);
}

// Each case lacks one thing a ram needs: the wall has no body, the crate no damage model, and the
// last box has both but carries another tag.
INSTANTIATE_TEST_SUITE_P(Others, NoRamTest,
                         ::testing::Values(NoRamCase{"StaticWall", "Enemy", false, true},
                                           NoRamCase{"Crate", "Enemy", true, false},
                                           NoRamCase{"Untargeted", "Companion", true, true}),
                         [](const auto& param) { return param.param.name; });

// ---- death ----

TEST_F(DamageTest, AnEnemyDiesIntoLoosePartsUnderAWreckThatGoesFiveSecondsLater) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  Seconds(1.0);
  // A weak handle that turns false once the car is destroyed, which a plain pointer could not
  // show.
  const engine::Ref<engine::GameObject> car = enemy;
  // Copied now, because the enemy and its name are gone when the wreck is looked up later.
  const std::string wreckName = enemy.name + " Wreck";
  // Plain pointers to the parts outlive the car because the parts move to the wreck. They are
  // valid only until the wreck itself goes.
  engine::GameObject* body = enemy.FindChild("Body");
  engine::GameObject* spoiler = enemy.FindChild("Spoiler");
  const glm::vec3 bodyAt = body->transform().position();

  DamageOf(enemy).ApplyDamage(Hit(150.0f, player));
  engine::GameObject* wreck = engine::FindGameObject(wreckName);
  ASSERT_NE(wreck, nullptr);
  for (engine::GameObject* part : {body, spoiler}) {
    SCOPED_TRACE(part->name);
    EXPECT_EQ(part->parent(), wreck);
    auto* partBody = part->GetComponent<engine::Rigidbody>();
    ASSERT_NE(partBody, nullptr);
    EXPECT_EQ(partBody->mass(), 9999.0f);
    EXPECT_EQ(partBody->collisionDetectionMode(),
              engine::CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(partBody->interpolation(), engine::RigidbodyInterpolation::Interpolate);
  }
  // The two parts get different shapes: the body a convex hull of its own mesh, the spoiler a
  // plain box.
  auto* hull = body->GetComponent<engine::MeshCollider>();
  ASSERT_NE(hull, nullptr);
  EXPECT_TRUE(hull->convex());
  EXPECT_EQ(hull->meshName(), "Cube");
  EXPECT_EQ(spoiler->GetComponent<engine::MeshCollider>(), nullptr);
  EXPECT_NE(spoiler->GetComponent<engine::BoxCollider>(), nullptr);
  // Changing parents must keep the part where it was in the world, or the wreck would jump.
  EXPECT_NEAR(glm::length(body->transform().position() - bodyAt), 0.0f, 1e-4f);

  Frames(1);
  EXPECT_FALSE(car);
  EXPECT_EQ(engine::FindObjectsOfType<engine::WheelCollider>().size(), 4u)
      << "only the player's wheels are left";
  EXPECT_EQ(audio.Played("EnemyKilled"), 1);
  EXPECT_TRUE(audio.StillPlaying("explosion")) << "the blast outlives the car";
  EXPECT_TRUE(registry->enemiesCarContainer.empty());
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_EQ(ui().totalKillText->text, "1");
  EXPECT_EQ(ui().killPopUpText->text, "1");
  EXPECT_TRUE(Shown(ui().killPopUp));

  // Together with the frame above this is about 4.82 s, just short of the five. The next 0.3 s go
  // past it.
  Seconds(4.8);
  EXPECT_NE(engine::FindGameObject(wreckName), nullptr);
  Seconds(0.3);
  EXPECT_EQ(engine::FindGameObject(wreckName), nullptr);
}

TEST_F(DamageTest, TheDeathEventComesOnceTheWreckIsBuilt) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  engine::GameObject* body = enemy.FindChild("Body");
  const engine::GameObject* parentAtEvent = nullptr;
  // The listener notes the parent at the moment of the event. It stays null if the event never
  // comes, so the check below covers that too.
  DamageOf(enemy).onDeathEvent.AddListener([&] { parentAtEvent = body->parent(); });
  DamageOf(enemy).ApplyDamage(Hit(150.0f));
  ASSERT_NE(parentAtEvent, nullptr);
  EXPECT_EQ(parentAtEvent->name, enemy.name + " Wreck");
}

TEST_F(DamageTest, HitsLandingInTheFrameOfTheDeathCountOneKill) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  const std::string wreckName = enemy.name + " Wreck";
  VehicleDamage& damage = DamageOf(enemy);
  damage.ApplyDamage(Hit(50.0f));
  // Death comes at zero or less. The hit of 10 and the direct call then each meet an enemy that is
  // already dead, and neither may count, sound or build a second wreck.
  damage.ApplyDamage(Hit(50.0f));  // exactly 0: dead, but not yet below 0
  damage.ApplyDamage(Hit(10.0f));
  damage.Dead();
  Frames(1);
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_EQ(audio.Played("EnemyKilled"), 1);
  EXPECT_EQ(CountNamed(wreckName), 1);
}

struct KillingBlowCase {
  std::string name;
  weapons::DamageSource first;  // a hit that leaves the enemy alive
  weapons::DamageSource last;   // the killing blow
  bool lastHasNoWeapon;         // dealt as a bare damage figure
  game::KillsByWeapon counted;
};

class KillingBlowTest : public DamageTest, public ::testing::WithParamInterface<KillingBlowCase> {};

TEST_P(KillingBlowTest, TheKillCountsForWhatDealtTheLastHit) {
  const KillingBlowCase& c = GetParam();
  VehicleDamage& damage = DamageOf(SpawnEnemy({0.0f, 0.0f, 20.0f}));
  // Leaves 40 of 100, so the second 60 is the one that kills.
  damage.ApplyDamage(weapons::DamageRecord{60.0f, {}, c.first});
  // A bare figure carries no source, and the one remembered from the earlier hit must not get the
  // credit.
  if (c.lastHasNoWeapon)
    damage.ApplyDamage(60);
  else
    damage.ApplyDamage(weapons::DamageRecord{60.0f, {}, c.last});
  Frames(1);
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_EQ(state->killsByWeapon.bullet, c.counted.bullet);
  EXPECT_EQ(state->killsByWeapon.missile, c.counted.missile);
  EXPECT_EQ(state->killsByWeapon.ram, c.counted.ram);
}

using weapons::DamageSource;
// The expected counts stand in the order bullet, missile, ram. The last two cases expect zeros
// although the enemy was shot first, while the total still rises by one.
INSTANTIATE_TEST_SUITE_P(
    Blows, KillingBlowTest,
    ::testing::Values(
        KillingBlowCase{"BulletThenRam", DamageSource::Bullet, DamageSource::Ram, false, {0, 0, 1}},
        KillingBlowCase{
            "RamThenMissile", DamageSource::Ram, DamageSource::Missile, false, {0, 1, 0}},
        KillingBlowCase{
            "MissileThenBullet", DamageSource::Missile, DamageSource::Bullet, false, {1, 0, 0}},
        KillingBlowCase{
            "BulletThenUnowned", DamageSource::Bullet, DamageSource::Other, false, {0, 0, 0}},
        KillingBlowCase{
            "BulletThenBareFigure", DamageSource::Bullet, DamageSource::Other, true, {0, 0, 0}}),
    [](const auto& param) { return param.param.name; });

TEST_F(DamageTest, TheDeathEffectComesFromTheGlobalPoolWhenItIsPooled) {
  auto pooled = engine::GameObject::CreateTemplate("PooledBlast");
  pooled->AddComponent<weapons::PooledObject>();
  auto plain = engine::GameObject::CreateTemplate("PlainBlast");
  weapons::ObjectPool& pool = weapons::ObjectPool::GetOrCreateGlobal();
  engine::GameObject& first = SpawnEnemy({0.0f, 0.0f, 20.0f});
  engine::GameObject& second = SpawnEnemy({10.0f, 0.0f, 20.0f});
  // The wreck is looked up by name, so this enemy gets one that sets it apart from the first.
  second.name = "SecondEnemy";
  Frames(1);
  const glm::vec3 secondAt = second.transform().position();
  DamageOf(first).Effect = pooled.get();
  DamageOf(second).Effect = plain.get();
  const std::string secondWreck = second.name + " Wreck";

  DamageOf(first).ApplyDamage(Hit(150.0f));
  DamageOf(second).ApplyDamage(Hit(150.0f));
  // The effect with a PooledObject comes from the global pool; the plain one is created under its
  // car's wreck, at the car's place.
  EXPECT_EQ(pool.CountAll(*pooled), 1);
  engine::GameObject* wreck = engine::FindGameObject(secondWreck);
  ASSERT_NE(wreck, nullptr);
  engine::GameObject* blast = wreck->FindChild("PlainBlast");
  ASSERT_NE(blast, nullptr);
  EXPECT_NEAR(glm::length(blast->transform().position() - secondAt), 0.0f, 1e-4f);
  // Lets the dead cars, which were given these templates, go before the templates are released.
  Frames(1);
  pooled.reset();
  plain.reset();
}

struct PlayerDeathCase {
  bool levelWon;
  bool fails;
};

class PlayerDeathTest : public DamageTest, public ::testing::WithParamInterface<PlayerDeathCase> {};

TEST_P(PlayerDeathTest, FailsTheLevelOnlyWhileNoOutcomeIsUnderWay) {
  state->isLevelWinCalledFlag = GetParam().levelWon;
  // Leaves -200 in the first ten seconds, so the player dies at once and no panel steps in.
  playerDamage->ApplyDamage(Hit(1200.0f));
  Frames(1);
  EXPECT_FALSE(registry->player);
  EXPECT_EQ(state->isLevelFailedCalledFlag, GetParam().fails);
  EXPECT_EQ(audio.Played("fail_stinger"), GetParam().fails ? 1 : 0);
  EXPECT_TRUE(audio.StillPlaying("explosion"));
  EXPECT_EQ(state->enemiesKilled, 0);
}

// The player dies in both cases. After a win that death neither fails the level nor plays the
// failure sound.
INSTANTIATE_TEST_SUITE_P(Outcomes, PlayerDeathTest,
                         ::testing::Values(PlayerDeathCase{false, true},
                                           PlayerDeathCase{true, false}),
                         [](const auto& param) {
                           return std::string(param.param.levelWon ? "AfterTheWin" : "MidRun");
                         });

TEST_F(DamageTest, KillingTheTargetEnemyStartsTheWinOnceAndLaterKillsStillCount) {
  std::vector<engine::GameObject*> enemies;
  for (int i = 0; i < 3; ++i) enemies.push_back(&SpawnEnemy({i * 10.0f, 0.0f, 30.0f}));
  Frames(1);
  DamageOf(*enemies[0]).ApplyDamage(Hit(150.0f));
  Frames(1);
  EXPECT_FALSE(state->isLevelWinCalledFlag);
  // The second kill brings the win, so the target is two. The third enemy dies after it and raises
  // the count to three without starting the win again.
  DamageOf(*enemies[1]).ApplyDamage(Hit(150.0f));
  Frames(1);
  EXPECT_TRUE(state->isLevelWinCalledFlag);
  DamageOf(*enemies[2]).ApplyDamage(Hit(150.0f));
  Seconds(1.0);
  EXPECT_EQ(state->enemiesKilled, 3);
  EXPECT_EQ(ui().totalKillText->text, "3");
  EXPECT_EQ(audio.Played("win_stinger"), 1);
}

// ---- projectiles ----

TEST_F(DamageTest, AGunShotReachesTheEnemysDamageModelWithTheShooterAsOwner) {
  auto bullet = weapons::Bullet::CreateTemplate();
  engine::GameObject& arms = engine::GameObject::Create("Weapons", player);
  engine::GameObject& gunObject = engine::GameObject::Create("Gun", &arms);
  engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &gunObject);
  // Ahead of the gun, so that the shot starts clear of the shooter; the player's untouched health
  // is checked below.
  muzzle.transform().localPosition = {0.0f, 0.7f, 2.5f};
  auto& gun = gunObject.AddComponent<weapons::WeaponLauncher>();
  gun.projectile = bullet.get();
  gun.muzzle = muzzle;
  gun.damage = 25.0f;
  gun.prewarmCount = 0;
  auto& weaponsOfPlayer = arms.AddComponent<weapons::WeaponController>();
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  Seconds(1.0);

  ASSERT_TRUE(weaponsOfPlayer.Fire(0));
  Seconds(0.5);
  // The gun's 25 from the enemy's 100.
  EXPECT_FLOAT_EQ(DamageOf(enemy).HP, 75.0f);
  EXPECT_EQ(DamageOf(enemy).LatestHit.get(), player);
  EXPECT_FLOAT_EQ(playerDamage->HP, 1000.0f);
  Frames(1);
  bullet.reset();
}

// ---- the power-ups ----

TEST_F(DamageTest, ARocketWrecksALevelEnemyAndTheKillCounts) {
  auto rocket = engine::GameObject::CreateTemplate("Rocket");
  rocket->tag = "Bullet";
  auto& body = rocket->AddComponent<engine::Rigidbody>();
  body.SetMass(10000.0f);
  // Without gravity the rocket keeps its height of 1 unit over the 15 to the enemy. The test gives
  // it no speed, so its own controller has to move it.
  body.SetUseGravity(false);
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  rocket->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
  rocket->AddComponent<game::rocketController>();
  // Held by reference: the wreck may be gone by the time it is looked at.
  const engine::Ref<engine::GameObject> enemy = &SpawnEnemy({0.0f, 0.0f, 20.0f});
  Seconds(0.5);

  engine::GameObject& shot = engine::Instantiate(*rocket);
  shot.transform().SetPosition({0.0f, 1.0f, 5.0f});
  Seconds(1.0);
  EXPECT_EQ(audio.Played("EnemyKilled"), 1);
  EXPECT_EQ(ui().totalKillText->text, "1");
  EXPECT_EQ(state->killsByWeapon.missile, 1);
  // Accepts destroyed, being destroyed or switched off, since the enemy's exact stage after a
  // second does not matter here.
  EXPECT_TRUE(!enemy || enemy->IsDestroying() || !enemy->activeInHierarchy());
  Seconds(2.5);
  rocket.reset();
}

TEST_F(DamageTest, ARaisedShieldTakesEveryHitUntilItDrops) {
  auto& powers = player->AddComponent<game::CarController>();
  engine::GameObject& shield = engine::GameObject::Create("Shield", player);
  shield.AddComponent<game::ShieldController>();
  powers.Shield = &shield;
  powers.ActiveShield();

  // Both forms of damage must be stopped, as each has its own entry into the damage model.
  playerDamage->ApplyDamage(Hit(300.0f));
  playerDamage->ApplyDamage(120);
  EXPECT_FLOAT_EQ(playerDamage->HP, kPlayerHp);

  // Outlasts the shield. The next 300 then leave 700, far above the warning and hand-over limits,
  // so the loss is read without either stepping in.
  Seconds(10.5);
  EXPECT_FALSE(powers.IsSheildActive);
  playerDamage->ApplyDamage(Hit(300.0f));
  EXPECT_FLOAT_EQ(playerDamage->HP, kPlayerHp - 300.0f);
}
