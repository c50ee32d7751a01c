#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "engine/Time.h"

using weapons::WeaponLauncher;

namespace {

// Tries a shot after every 0.02 s frame (one physics step each).
int TryEveryStep(engine::Engine& engine, WeaponLauncher& launcher, int steps) {
  int shots = 0;
  for (int i = 0; i < steps; ++i) {
    engine.Tick(0.02f);
    if (launcher.TryFire()) ++shots;
  }
  return shots;
}

struct ClipCase {
  const char* name;
  int clipSize;
  int fullClips;
  int shotsLeft;
  float fireInterval;
  float reloadTime;
  int steps;
  int expectedShots;
  int expectedFullClips;
  int expectedShotsLeft;
  bool expectedReloading;
};

class LauncherClipTest : public WeaponsTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(LauncherClipTest, ShotsOverTimeFollowIntervalClipsAndReloads) {
  const ClipCase& c = GetParam();
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  WeaponLauncher& gun = *car.gun;
  gun.clipSize = c.clipSize;
  gun.fullClips = c.fullClips;
  gun.shotsLeft = c.shotsLeft;
  gun.fireInterval = c.fireInterval;
  gun.reloadTime = c.reloadTime;
  EXPECT_EQ(TryEveryStep(*engine, gun, c.steps), c.expectedShots);
  EXPECT_EQ(gun.fullClips, c.expectedFullClips);
  EXPECT_EQ(gun.shotsLeft, c.expectedShotsLeft);
  EXPECT_EQ(gun.reloading, c.expectedReloading);
}

// Steps are 0.02 s; intervals and reloads sit between step boundaries.
INSTANTIATE_TEST_SUITE_P(
    Rules, LauncherClipTest,
    ::testing::Values(
        // One clip and nothing to reload: the clip, then silence.
        ClipCase{"LastClipEmpties", 3, 0, 3, 0.0f, 0.45f, 50, 3, 0, 0, false},
        // Empty clip at 0.06 s reloads until 0.51 s, then three more.
        ClipCase{"ReloadsFromAFullClip", 3, 1, 3, 0.0f, 0.45f, 50, 6, 0, 0, false},
        ClipCase{"NoShotWhileReloading", 3, 2, 3, 0.0f, 0.45f, 15, 3, 2, 0, true},
        // Every 0.12 s over a second: 0.02, 0.14, ..., 0.98.
        ClipCase{"FireIntervalSpacesShots", 100, 0, 100, 0.11f, 0.45f, 50, 9, 0, 91, false},
        // Shots at 0.02, 0.28, 0.54, 0.80; the reloads (0.1 s) hide inside the interval.
        ClipCase{"ReloadInsideTheInterval", 2, 5, 2, 0.25f, 0.09f, 50, 4, 3, 2, false},
        // An empty clip at the first try reloads first (0.02 to 0.21 s).
        ClipCase{"EmptyClipReloadsAtFirstTry", 4, 1, 0, 0.0f, 0.19f, 20, 4, 0, 0, false},
        // The game gives a clip size of 0 the whole count as the current clip.
        ClipCase{"ZeroClipSizeNeverReloads", 0, 0, 5, 0.0f, 0.45f, 20, 5, 0, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WeaponsTest, CanFireIsAskedLastAndItsRefusalBlocksTheShot) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  WeaponLauncher& gun = *car.gun;
  gun.fireInterval = 0.11f;
  int asked = 0;
  int stored = 2;  // the game's ammunition: spent on every shot it allows
  gun.canFire = [&] {
    ++asked;
    if (stored == 0) return false;
    --stored;
    return true;
  };
  int raised = 0;
  int shotsLeftSeenByListener = -1;
  gun.onShot.AddListener([&] {
    ++raised;
    shotsLeftSeenByListener = gun.shotsLeft;
  });
  // Fires at 0.02 and 0.14 s; refused at 0.26 s; nothing asked while the interval runs.
  const int shots = TryEveryStep(*engine, gun, 13);
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(shotsLeftSeenByListener, 8);  // raised after the shot counted
  EXPECT_EQ(gun.shotsLeft, 8);

  stored = 5;
  EXPECT_EQ(TryEveryStep(*engine, gun, 1), 1);  // the refusal left no wait behind
}

TEST_F(WeaponsTest, ReloadCutShortBySwitchingTheLauncherOffStartsAgain) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  WeaponLauncher& gun = *car.gun;
  gun.clipSize = 2;
  gun.shotsLeft = 1;
  gun.fullClips = 1;
  gun.fireInterval = 0.0f;
  gun.reloadTime = 0.29f;
  EXPECT_EQ(TryEveryStep(*engine, gun, 1), 1);
  EXPECT_TRUE(gun.reloading);
  gun.gameObject().SetActive(false);
  EXPECT_FALSE(gun.reloading);
  TryEveryStep(*engine, gun, 30);
  EXPECT_EQ(gun.fullClips, 1);
  gun.gameObject().SetActive(true);
  // The first try restarts the reload; shots follow once it is done.
  EXPECT_EQ(TryEveryStep(*engine, gun, 20), 2);
  EXPECT_EQ(gun.fullClips, 0);
}

TEST_F(WeaponsTest, GameFiringRuleReadsTheLastShotTimeFromNextFireTime) {
  // The game's rule fires when now is later than nextFireTime + fireInterval.
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  WeaponLauncher& gun = *car.gun;
  gun.fireInterval = 0.11f;
  engine->Tick(0.02f);
  ASSERT_TRUE(gun.TryFire());
  EXPECT_FLOAT_EQ(gun.nextFireTime, engine::Time::time());
  int allowedByGameRule = 0;
  for (int i = 0; i < 6; ++i) {
    engine->Tick(0.02f);
    const bool gameWouldFire = engine::Time::time() > gun.nextFireTime + gun.fireInterval;
    if (gameWouldFire) ++allowedByGameRule;
    EXPECT_EQ(gun.TryFire(), gameWouldFire);
  }
  EXPECT_EQ(allowedByGameRule, 1);
}

}  // namespace
