/*
 * Checks how the player's stored bullets, missiles and nitrous turn into clips, shots, refills,
 * counters and visible buttons. UpdateShootingButtonsUi loads the stored counts into the launchers
 * and the UI, the button calls set input flags, and the frames stepped afterwards fire, reload and
 * spend. So the tests set the stored counts first, then update, then hold the buttons.
 * Preferences, UI and launcher state must agree at the end, and the last test repeats the firing
 * with the game's own car templates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "VitalsFixture.h"
#include "combat/pickups/PickUpsHandler.h"
#include "gameplay/content/VehicleContent.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/TestNames.h"

using engine::Time;
using game::PlayerPrefsHandler;
using weapons::WeaponLauncher;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// A stored count split into clips: 25 rounds in clips of 10 give 2 full clips and 5 shots left,
// and 20 give 2 and 0. Clip size 0 means one clip with everything in it, so 7 rounds are 7 shots,
// and a negative count loads nothing.
struct ClipCase {
  int count;
  int clipSize;
  int fullClips;
  int shotsLeft;
};

class ShootingButtonsTest : public VitalsTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ShootingButtonsTest, StoredAmmunitionBecomesClipsButtonsAndCounts) {
  const ClipCase& c = GetParam();
  SpawnPlayer();
  PlayerPrefsHandler::SetBulletCount(c.count);
  PlayerPrefsHandler::SetMissileCount(c.count);
  for (WeaponLauncher* launcher : {player.gun, player.rockets}) launcher->clipSize = c.clipSize;
  // The buttons start in the opposite of the expected state, so the update has to change them;
  // leaving them alone would fail.
  ui().bulletShootingButton->SetActive(c.count <= 0);
  ui().missileShootingButton->SetActive(c.count <= 0);
  controller->UpdateShootingButtonsUi();
  for (WeaponLauncher* launcher : {player.gun, player.rockets}) {
    SCOPED_TRACE(launcher->gameObject().name);
    EXPECT_EQ(launcher->fullClips, c.fullClips);
    EXPECT_EQ(launcher->shotsLeft, c.shotsLeft);
  }
  EXPECT_EQ(Shown(ui().bulletShootingButton), c.count > 0);
  EXPECT_EQ(Shown(ui().missileShootingButton), c.count > 0);
  // A count never reads below 0, whatever the save holds.
  EXPECT_EQ(ui().bulletsCountText->text, std::to_string(std::max(c.count, 0)));
  EXPECT_EQ(ui().missilesCountText->text, std::to_string(std::max(c.count, 0)));
}

INSTANTIATE_TEST_SUITE_P(Clips, ShootingButtonsTest,
                         testing::Values(ClipCase{25, 10, 2, 5}, ClipCase{20, 10, 2, 0},
                                         ClipCase{7, 0, 0, 7}, ClipCase{0, 10, 0, 0},
                                         ClipCase{-4, 10, 0, 0}),
                         [](const auto& test) {
                           return TestName("Count", test.param.count, "Clip", test.param.clipSize);
                         });

TEST_F(VitalsTest, ShootingButtonsWaitForTheEnvironment) {
  SpawnPlayer();
  registry->IsEnvLoaded = false;
  PlayerPrefsHandler::SetBulletCount(25);
  // Marker values that 25 stored bullets would overwrite. Finding them untouched shows the update
  // did nothing before the environment was loaded.
  player.gun->fullClips = 7;
  ui().bulletsCountText->text = "-";
  controller->UpdateShootingButtonsUi();
  EXPECT_EQ(player.gun->fullClips, 7);
  EXPECT_EQ(ui().bulletsCountText->text, "-");
}

// The tank and stored refills before and after one frame, with the gauge's fill in that same
// frame. Above 5 the fill is the tank over 100, so 5.5 shows 0.055. At 5 or below it is 0, even in
// the frame that refills the tank.
struct TankCase {
  float tank;
  int refills;
  float tankAfter;
  int refillsAfter;
  float fill;
};

class NosTankTest : public VitalsTest, public testing::WithParamInterface<TankCase> {};

TEST_P(NosTankTest, TankRefillsFromStoredNosAtFiveOrBelow) {
  const TankCase& c = GetParam();
  SpawnPlayer();
  PlayerPrefsHandler::SetNosCount(c.refills);
  // Cleared so that a number found here later must have been written by the refill.
  ui().nosCountText->text.clear();
  player.vehicle->nitrous = c.tank;
  Frames(1);
  EXPECT_FLOAT_EQ(player.vehicle->nitrous, c.tankAfter);
  EXPECT_EQ(PlayerPrefsHandler::NosCount(), c.refillsAfter);
  EXPECT_FLOAT_EQ(ui().nosImage->fillAmount, c.fill);
  if (c.refillsAfter != c.refills) {
    EXPECT_EQ(ui().nosCountText->text, std::to_string(c.refillsAfter));
    // The gauge catches up one frame after the refill: 0 in the frame that spends the stored item,
    // full in the next.
    Frames(1);
    EXPECT_FLOAT_EQ(ui().nosImage->fillAmount, 1.0f);
  }
}

// 5.0 and 5.5 sit on either side of the refill limit. The row with 5.0 and no refills shows that
// an empty store leaves the tank as it is and does not go below zero.
INSTANTIATE_TEST_SUITE_P(Nos, NosTankTest,
                         testing::Values(TankCase{5.0f, 3, 100.0f, 2, 0.0f},
                                         TankCase{5.0f, 0, 5.0f, 0, 0.0f},
                                         TankCase{0.0f, 1, 100.0f, 0, 0.0f},
                                         TankCase{5.5f, 3, 5.5f, 3, 0.055f},
                                         TankCase{80.0f, 1, 80.0f, 1, 0.8f}),
                         [](const auto& test) {
                           return TestName("Tank", test.param.tank, "Refills", test.param.refills);
                         });

TEST_F(VitalsTest, PlayerCarShowsTheNosCountWhenCreated) {
  // Stored before the car is made, since its creation is what must put the number on screen.
  PlayerPrefsHandler::SetNosCount(4);
  ui().nosCountText->text.clear();
  SpawnPlayer();
  EXPECT_EQ(ui().nosCountText->text, "4");
}

class FiringTest : public VitalsTest {
 protected:
  void SetUp() override {
    VitalsTest::SetUp();
    SpawnPlayer();
    // Past the first fire interval after the start.
    Seconds(1.0, kStep);
  }

  // Both buttons count as held until the matching Up call or until the ammunition runs out, so
  // callers only need to step frames.
  void Hold() {
    controller->GetButtonDownShootBullet();
    controller->GetButtonDownShootMissile();
  }

  // Every shot time of a launcher, kept alive by the launcher's listener.
  std::vector<float>& Shots(WeaponLauncher& launcher) {
    // The outer vector may move its elements when it grows. Through unique_ptr the inner vectors
    // stay in place, so the pointer in the listener and the references returned earlier remain
    // valid after further calls.
    shots.push_back(std::make_unique<std::vector<float>>());
    std::vector<float>* times = shots.back().get();
    launcher.onShot.AddListener([times] { times->push_back(Time::time()); });
    return *times;
  }

  std::vector<std::unique_ptr<std::vector<float>>> shots;
};

TEST_F(FiringTest, BothButtonsHeldFireABulletAndAMissileInTheSameStep) {
  PlayerPrefsHandler::SetBulletCount(5);
  PlayerPrefsHandler::SetMissileCount(3);
  controller->UpdateShootingButtonsUi();
  std::vector<float>& bullets = Shots(*player.gun);
  std::vector<float>& missiles = Shots(*player.rockets);
  Hold();
  Frames(1, kStep);
  ASSERT_EQ(bullets.size(), 1u);
  ASSERT_EQ(missiles.size(), 1u);
  // Both listeners record the game time of the step, so equal times mean that neither weapon held
  // the other back.
  EXPECT_FLOAT_EQ(bullets[0], missiles[0]);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 4);
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 2);
  EXPECT_EQ(ui().bulletsCountText->text, "4");
  EXPECT_EQ(ui().missilesCountText->text, "2");

  controller->GetButtonUpShootBullet();
  controller->GetButtonUpShootMissile();
  // Long enough for more shots if the buttons were still held; the counts must stay at one each.
  Seconds(1.0, kStep);
  EXPECT_EQ(bullets.size(), 1u);
  EXPECT_EQ(missiles.size(), 1u);
}

TEST_F(FiringTest, OnlyOneBulletLauncherFiresPerStep) {
  engine::GameObject& arms = *player.gun->gameObject().parent();
  WeaponLauncher& secondGun = AddLauncher(arms, "Gun2", WeaponLauncher::kBullets, *bullet);
  // One clip holding everything: no reload in the way.
  player.gun->clipSize = secondGun.clipSize = 0;
  // More rounds than one second can use up, so the firing rate is what limits the shots and not
  // the store.
  PlayerPrefsHandler::SetBulletCount(100);
  controller->UpdateShootingButtonsUi();
  std::vector<float>& first = Shots(*player.gun);
  std::vector<float>& second = Shots(secondGun);
  controller->GetButtonDownShootBullet();
  Seconds(1.0, kStep);
  const std::size_t fired = first.size() + second.size();
  // 0.1 s apart: about ten in a second, not twenty.
  EXPECT_GE(fired, 8u);
  EXPECT_LE(fired, 11u);
  // Each shot from either gun costs exactly one stored round.
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 100 - static_cast<int>(fired));
  // Shots of the same step carry the identical time value, so comparing floats for equality is
  // exact here. A match would mean that both guns fired together.
  for (float time : second)
    EXPECT_EQ(std::count(first.begin(), first.end(), time), 0) << "two bullets at " << time;
}

TEST_F(FiringTest, HoldingWithoutAmmunitionReleasesAndHidesTheButtons) {
  PlayerPrefsHandler::SetBulletCount(0);
  PlayerPrefsHandler::SetMissileCount(0);
  // Shown by hand although nothing is stored, so that holding them has something to hide. One step
  // must also drop both input flags without a shot and without taking the counts below zero.
  ui().bulletShootingButton->SetActive(true);
  ui().missileShootingButton->SetActive(true);
  std::vector<float>& bullets = Shots(*player.gun);
  std::vector<float>& missiles = Shots(*player.rockets);
  Hold();
  Frames(1, kStep);
  EXPECT_FALSE(state->ShootBulletInputFlag);
  EXPECT_FALSE(state->ShootMissileInputFlag);
  EXPECT_FALSE(Shown(ui().bulletShootingButton));
  EXPECT_FALSE(Shown(ui().missileShootingButton));
  EXPECT_TRUE(bullets.empty());
  EXPECT_TRUE(missiles.empty());
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 0);
}

// A whole number of clips loads as an empty current clip; its reload, like every later one,
// must cost no round: every stored bullet leaves as a shot.
TEST_F(FiringTest, HeldUntilEmptyEveryStoredRoundIsOneShotAcrossReloads) {
  PlayerPrefsHandler::SetBulletCount(20);
  // 20 rounds in clips of 10 load as two full clips and no shots left, so firing begins with a
  // reload.
  player.gun->clipSize = 10;
  player.gun->reloadTime = 0.5f;
  controller->UpdateShootingButtonsUi();
  std::vector<float>& bullets = Shots(*player.gun);
  controller->GetButtonDownShootBullet();
  // At 0.1 s a shot, 20 shots take about 2 s and the two reloads add 1 s, so 10 s is ample. The
  // test can then ask for exactly 20 shots and a released button.
  Seconds(10.0, kStep);
  EXPECT_EQ(bullets.size(), 20u);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
  EXPECT_FALSE(state->ShootBulletInputFlag);
  EXPECT_FALSE(Shown(ui().bulletShootingButton));
  EXPECT_EQ(ui().bulletsCountText->text, "0");
}

// A template may switch a listed launcher off; the next one of the kind takes over.
TEST_F(FiringTest, SwitchedOffLauncherNeitherSpendsNorBlocksTheNextOne) {
  // Switched off but still attached to the car, so the firing rule has to pass over it.
  player.gun->gameObject().SetActive(false);
  engine::GameObject& arms = *player.gun->gameObject().parent();
  WeaponLauncher& spare = AddLauncher(arms, "SpareGun", WeaponLauncher::kBullets, *bullet);
  PlayerPrefsHandler::SetBulletCount(8);
  controller->UpdateShootingButtonsUi();
  std::vector<float>& shotsOfSpare = Shots(spare);
  controller->GetButtonDownShootBullet();
  Seconds(0.5, kStep);
  EXPECT_FALSE(shotsOfSpare.empty());
  // The store falls by exactly the spare gun's shots, so the switched-off launcher used up none.
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 8 - static_cast<int>(shotsOfSpare.size()));
}

TEST_F(FiringTest, OnlyThePlayersCarFiresAndRefills) {
  TestCar enemy = MakeCar("Enemy");
  PlayerPrefsHandler::SetBulletCount(10);
  PlayerPrefsHandler::SetNosCount(3);
  // An empty tank with refills in store would be topped up on the player's car, as the tank cases
  // show. Here it must stay at 0 and the three refills must remain.
  enemy.vehicle->nitrous = 0.0f;
  std::vector<float>& enemyShots = Shots(*enemy.gun);
  controller->GetButtonDownShootBullet();
  Seconds(0.5, kStep);
  EXPECT_TRUE(enemyShots.empty());
  EXPECT_FLOAT_EQ(enemy.vehicle->nitrous, 0.0f);
  EXPECT_EQ(PlayerPrefsHandler::NosCount(), 3);
}

// The player's pick-up handler carries the launchers' objects, the guns the player sees.
class GunModelsTest : public FiringTest {
 protected:
  void SetUp() override {
    FiringTest::SetUp();
    // The handler is given the launchers' own objects, so hiding a gun model also switches off the
    // launcher that fires from it.
    auto& handler = player.root->AddComponent<game::PickUpsHandler>();
    handler.bulletShooterObject = &player.gun->gameObject();
    handler.missileShooterObject = &player.rockets->gameObject();
  }
  bool GunShown() const { return player.gun->gameObject().activeSelf(); }
  bool PodShown() const { return player.rockets->gameObject().activeSelf(); }
};

TEST_F(GunModelsTest, EachGunShowsWhileItsAmmunitionLastsAndFiresAgainWhenRestocked) {
  PlayerPrefsHandler::SetBulletCount(0);
  PlayerPrefsHandler::SetMissileCount(3);
  controller->UpdateShootingButtonsUi();
  EXPECT_FALSE(GunShown());
  EXPECT_TRUE(PodShown());

  PlayerPrefsHandler::SetBulletCount(5);
  PlayerPrefsHandler::SetMissileCount(0);
  controller->UpdateShootingButtonsUi();
  EXPECT_TRUE(GunShown());
  EXPECT_FALSE(PodShown());
  // The gun was hidden a moment ago for lack of bullets. It must fire in the first step after
  // restocking, so being switched off may not leave it stuck.
  std::vector<float>& bullets = Shots(*player.gun);
  controller->GetButtonDownShootBullet();
  Frames(1, kStep);
  EXPECT_EQ(bullets.size(), 1u);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 4);
}

TEST_F(GunModelsTest, FiringTheLastRoundAwayHidesTheGun) {
  PlayerPrefsHandler::SetBulletCount(1);
  PlayerPrefsHandler::SetMissileCount(0);
  controller->UpdateShootingButtonsUi();
  // The gun has to be visible first, or finding it hidden at the end would prove nothing.
  ASSERT_TRUE(GunShown());
  // Shown by hand: holding with nothing left hides it as the button lets go.
  player.rockets->gameObject().SetActive(true);
  Hold();
  Seconds(0.5, kStep);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
  EXPECT_FALSE(GunShown());
  EXPECT_FALSE(PodShown());
  EXPECT_FALSE(state->ShootBulletInputFlag);
}

// The game's own player cars carry the consumables and arms the firing rule expects.
TEST_F(VitalsTest, EveryPlayerCarTemplateFiresAndSpendsStoredAmmunition) {
  const game::VehicleContent::Shared shared = game::VehicleContent::MakeShared();
  const auto templates = game::VehicleContent::PlayerVehicles(shared);
  ASSERT_FALSE(templates.empty());
  // UpdateShootingButtonsUi does nothing until this is set, and then no launcher would be loaded.
  registry->IsEnvLoaded = true;
  for (const auto& original : templates) {
    ASSERT_TRUE(original);
    SCOPED_TRACE(original->name);
    engine::GameObject& car = engine::Instantiate(*original);
    // Firing is tied to the registry's player, so the new car must be entered there before the
    // launchers are loaded.
    registry->player = &car;
    // Not a whole number of any car's clips, so no car starts on a reload.
    PlayerPrefsHandler::SetBulletCount(7);
    PlayerPrefsHandler::SetMissileCount(7);
    controller->UpdateShootingButtonsUi();
    // Waits out the first fire interval after the car's creation, as the firing fixture does.
    Seconds(1.0, kStep);
    controller->GetButtonDownShootBullet();
    controller->GetButtonDownShootMissile();
    Seconds(0.2, kStep);
    EXPECT_LT(PlayerPrefsHandler::BulletCount(), 7);
    // In 0.2 s at least one bullet leaves, how many depending on the car, but exactly one missile:
    // 7 becomes 6.
    EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 6);
    // The held flags are shared state and not part of the car. Without letting go here, the next
    // template would begin firing before its own button press.
    controller->GetButtonUpShootBullet();
    controller->GetButtonUpShootMissile();
    engine::Destroy(car);
    Frames(1, kStep);
  }
}

}  // namespace
