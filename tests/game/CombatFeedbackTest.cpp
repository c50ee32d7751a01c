#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "combat/ai/AIGroup.h"
#include "combat/effects/HitFlash.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/window/UiPointer.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/hud/CombatHud.h"
#include "gameplay/level/PlayerAim.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/ai/EnemyDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"
#include "support/RecordingAudioBackend.h"
#include "support/TestNames.h"

namespace {

// Free ride with no spawn groups: the player's car parked, enemies placed by hand.
class ArmedPlayerTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::AudioBackend::SetCurrent(sound);
    Selection selection;
    selection.mode = 2;
    ASSERT_TRUE(LoadGamePlay(selection));
    for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
      group->gameObject().SetActive(false);
    Seconds(2.0);  // settled on its wheels
  }

  // A parked Gunner `ahead` metres in front of the car and `aside` to its right.
  engine::GameObject& ParkEnemy(float ahead, float aside) {
    engine::GameObject* car = player();
    engine::GameObject* made = nullptr;
    for (const auto& enemy : registry()->prefabsContainer->enemyPrefabs)
      if (enemy && enemy->name == "Gunner") made = &engine::Instantiate(*enemy);
    EXPECT_NE(made, nullptr);
    made->GetComponent<ai::EnemyDriver>()->SetEnabled(false);
    made->transform().SetRotation(car->transform().rotation());
    Move(*made, ahead, aside);
    registry()->enemiesCarContainer.emplace_back(made);
    return *made;
  }

  void Move(engine::GameObject& enemy, float ahead, float aside) {
    const engine::Transform& car = player()->transform();
    enemy.transform().SetPosition(car.position() + car.forward() * ahead + car.right() * aside +
                                  glm::vec3(0.0f, 0.5f, 0.0f));
  }

  const game::MissileLock& lock() {
    return player()->GetComponent<game::PlayerConsumables>()->missileLock();
  }

  int Played(const std::string& clip) const {
    return static_cast<int>(sound->Calls("play", clip).size() +
                            sound->Calls("oneShot", clip).size());
  }

  static engine::Image& Mark(const char* name) {
    return *engine::FindObject(name)->GetComponent<engine::Image>();
  }
  static bool Shown(const char* name) { return engine::FindObject(name)->activeInHierarchy(); }

  // Where the mark sits in the window, in pixels from the lower left.
  static glm::vec2 OnScreen(const char* name) {
    const engine::Rect area = engine::UiPointer::InWindow(
        *engine::FindObject(name), {static_cast<float>(engine::Application::ScreenWidth()),
                                    static_cast<float>(engine::Application::ScreenHeight())});
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  }

  std::shared_ptr<RecordingAudioBackend> sound = std::make_shared<RecordingAudioBackend>();
};

struct LockCase {
  const char* name;
  float ahead;
  float aside;
  double seconds;
  bool candidate;
  bool locked;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class MissileLockTest : public ArmedPlayerTest, public testing::WithParamInterface<LockCase> {};

TEST_P(MissileLockTest, LocksOnlyOnAnEnemyHeldInTheConeForHalfASecond) {
  const LockCase c = GetParam();
  engine::GameObject& enemy = ParkEnemy(c.ahead, c.aside);
  Seconds(c.seconds);
  EXPECT_EQ(lock().candidate() == &enemy, c.candidate);
  EXPECT_EQ(lock().locked() == &enemy, c.locked);
  if (!c.candidate) {
    EXPECT_EQ(lock().candidate(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissileLockTest,
    testing::Values(LockCase{"Ahead", 40.0f, 0.0f, 0.7, true, true},
                    LockCase{"NotYet", 40.0f, 0.0f, 0.3, true, false},
                    LockCase{"BeyondRange", 150.0f, 0.0f, 1.0, false, false},
                    LockCase{"OutsideTheCone", 40.0f, 10.0f, 1.0, false, false}),
    [](const testing::TestParamInfo<LockCase>& param) { return std::string(param.param.name); });

TEST_F(ArmedPlayerTest, ALockOutlivesABriefSwerveButNotALoss) {
  engine::GameObject& enemy = ParkEnemy(40.0f, 0.0f);
  Seconds(0.7);
  ASSERT_EQ(lock().locked(), &enemy);
  Move(enemy, 40.0f, 15.0f);
  Seconds(0.15);
  EXPECT_EQ(lock().locked(), &enemy) << "a swerve of a moment dropped the lock";
  Seconds(0.4);
  EXPECT_EQ(lock().candidate(), nullptr);
  Move(enemy, 40.0f, 0.0f);
  Seconds(0.1);
  EXPECT_EQ(lock().candidate(), &enemy);
  EXPECT_EQ(lock().locked(), nullptr) << "a lost lock came back without the wait";
}

// Locked, the enemy moves 14 m aside (out of the cone and the guns' sight, inside the grace):
// a missile fired now would miss flying straight; it homes on the enemy instead.
TEST_F(ArmedPlayerTest, AMissileFiredOnALockHomesOnTheEnemy) {
  game::PlayerPrefsHandler::SetMissileCount(5);
  engine::GameObject& enemy = ParkEnemy(40.0f, 0.0f);
  const engine::Ref<game::VehicleDamage> damage = enemy.GetComponent<game::VehicleDamage>();
  Seconds(0.7);
  ASSERT_EQ(lock().locked(), &enemy);
  const float before = damage->HP;
  Move(enemy, 40.0f, 14.0f);
  controller()->GetButtonDownShootMissile();
  Frames(2);
  controller()->GetButtonUpShootMissile();
  Seconds(3.0);
  EXPECT_TRUE(!damage || damage->HP < before) << "the missile flew past the locked enemy";
}

// An enemy dead ahead crossing to the right: a bot that aims at the car itself steers
// straight on; one that leads it turns right, to where its bullets meet it.
TEST_F(ArmedPlayerTest, TheBotLeadsACrossingEnemy) {
  game::PlayerPrefsHandler::SetBulletCount(100);
  engine::GameObject& enemy = ParkEnemy(40.0f, 0.0f);
  // Driving along its nose, so its tyres keep the pace.
  enemy.transform().SetRotation(player()->transform().rotation() *
                                glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
  auto* body = enemy.GetComponent<engine::Rigidbody>();
  const glm::vec3 crossing = player()->transform().right() * 20.0f;
  engine::GameObject::Create("bot").AddComponent<game::PlayerBot>();
  auto* car = registry()->Player_Vehicle_Component();
  body->SetVelocity(crossing);
  Frames(1);
  // The car is still within half a degree of the nose; its lead point is 2.7 m right of it.
  EXPECT_GT(car->input.steering, 0.05f) << "the bot steered at the car, not ahead of it";
}

// ---- the marks over the fight ----

TEST_F(ArmedPlayerTest, WithNoEnemyInSightTheReticleShowsWhereTheGunsPointAhead) {
  game::PlayerPrefsHandler::SetBulletCount(100);
  controller()->UpdateShootingButtonsUi();
  Frames(2);
  ASSERT_TRUE(Shown("aimReticle"));
  EXPECT_EQ(Mark("aimReticle").color, game::CombatHud::kFreeAim);
  const engine::Transform& car = player()->transform();
  const glm::vec3 ahead = engine::Camera::main()->WorldToScreenPoint(
      car.position() + car.forward() * game::CombatHud::kFreeAimMetres);
  EXPECT_NEAR(OnScreen("aimReticle").x, ahead.x, 8.0f);
  EXPECT_NEAR(OnScreen("aimReticle").y, ahead.y, 80.0f) << "the guns sit on the roof";
  EXPECT_FALSE(Shown("lockMarker"));
  EXPECT_FALSE(Shown("hitMarker"));
}

TEST_F(ArmedPlayerTest, TheReticleSitsOnTheEnemyTheAimAssistHoldsAndTheLockClosesOnIt) {
  game::PlayerPrefsHandler::SetBulletCount(100);
  game::PlayerPrefsHandler::SetMissileCount(5);
  controller()->UpdateShootingButtonsUi();
  // 3 m aside at 30 m: inside the guns' sight, off the nose.
  engine::GameObject& enemy = ParkEnemy(30.0f, 3.0f);
  Seconds(0.25);
  const glm::vec3 seen = engine::Camera::main()->WorldToScreenPoint(game::AimPoint(enemy));
  ASSERT_TRUE(Shown("aimReticle"));
  EXPECT_EQ(Mark("aimReticle").color, game::CombatHud::kOnTarget);
  EXPECT_NEAR(glm::distance(OnScreen("aimReticle"), glm::vec2(seen)), 0.0f, 6.0f);
  ASSERT_TRUE(Shown("lockMarker"));
  EXPECT_EQ(Mark("lockMarker").color, game::CombatHud::kLocking);
  EXPECT_NEAR(glm::distance(OnScreen("lockMarker"), glm::vec2(seen)), 0.0f, 6.0f);
  const float opening = Mark("lockMarker").transform().localScale.x;
  EXPECT_GT(opening, 1.2f);
  Seconds(0.5);
  EXPECT_EQ(Mark("lockMarker").color, game::CombatHud::kLocked);
  EXPECT_FLOAT_EQ(Mark("lockMarker").transform().localScale.x, 1.0f);
}

// A landed bullet: the hit marker over the reticle and its tick, the enemy lit up; all of it
// gone a moment later, the paint as it was.
TEST_F(ArmedPlayerTest, AShotThatLandsShowsTheHitMarkerTicksAndFlashesTheEnemy) {
  game::PlayerPrefsHandler::SetBulletCount(100);
  controller()->UpdateShootingButtonsUi();
  engine::GameObject& enemy = ParkEnemy(25.0f, 0.0f);
  auto* paint = enemy.GetComponentInChildren<engine::MeshRenderer>();
  const engine::Color before = paint->color;
  Seconds(0.5);
  EXPECT_FALSE(Shown("hitMarker"));
  const auto* damage = enemy.GetComponent<game::VehicleDamage>();
  const float hp = damage->HP;
  controller()->GetButtonDownShootBullet();
  ASSERT_TRUE(StepUntil([&] { return damage->HP < hp; }, 1.0)) << "no shot landed";
  controller()->GetButtonUpShootBullet();
  Frames(1);
  EXPECT_TRUE(Shown("hitMarker"));
  EXPECT_EQ(OnScreen("hitMarker"), OnScreen("aimReticle"));
  EXPECT_GE(Played("hit_marker"), 1);
  EXPECT_EQ(paint->color, game::HitFlash::kFlash);
  Seconds(0.5);
  EXPECT_FALSE(Shown("hitMarker"));
  EXPECT_EQ(paint->color, before);
}

// Only the player's shots are marked: an enemy hurt by a ram, or by another enemy's shot.
TEST_F(ArmedPlayerTest, NoHitMarkerForRamsOrTheEnemiesOwnShots) {
  engine::GameObject& enemy = ParkEnemy(25.0f, 0.0f);
  engine::GameObject& other = ParkEnemy(35.0f, 0.0f);
  Seconds(0.2);
  auto* damage = enemy.GetComponent<game::VehicleDamage>();
  damage->ApplyDamage(weapons::DamageRecord{10.0f, {}, weapons::DamageSource::Ram});
  damage->ApplyDamage(weapons::DamageRecord{10.0f, &other, weapons::DamageSource::Bullet});
  Frames(1);
  EXPECT_FALSE(Shown("hitMarker"));
  EXPECT_EQ(Played("hit_marker"), 0);
  EXPECT_FALSE(enemy.GetComponent<game::HitFlash>());
}

// A car wrecked in the middle of its flash chars its own paint, as its unflashed twin does.
TEST_F(ArmedPlayerTest, AWreckKeepsItsPaintNotTheFlash) {
  engine::GameObject& flashed = ParkEnemy(25.0f, 0.0f);
  engine::GameObject& twin = ParkEnemy(25.0f, 8.0f);
  auto* paint = flashed.GetComponentInChildren<engine::MeshRenderer>();
  auto* twinPaint = twin.GetComponentInChildren<engine::MeshRenderer>();
  Seconds(0.2);
  flashed.GetComponent<game::VehicleDamage>()->ApplyDamage(
      weapons::DamageRecord{1.0f, player(), weapons::DamageSource::Bullet});
  ASSERT_EQ(paint->color, game::HitFlash::kFlash);
  flashed.GetComponent<game::VehicleDamage>()->Dead();
  twin.GetComponent<game::VehicleDamage>()->Dead();
  EXPECT_EQ(paint->color, twinPaint->color);
}

struct LeadCase {
  const char* name;
  glm::vec3 at;
  glm::vec3 velocity;
  glm::vec3 meet;
};

void PrintTo(const LeadCase& c, std::ostream* os) { *os << c.name; }

class LeadPointTest : public testing::TestWithParam<LeadCase> {};

// Shots of 100 m/s from the origin, within a metre of where they truly meet.
TEST_P(LeadPointTest, MeetsTheCarWhereItWillBe) {
  const LeadCase c = GetParam();
  const glm::vec3 meet = game::LeadPoint(glm::vec3(0.0f), c.at, c.velocity, 100.0f);
  EXPECT_NEAR(glm::distance(meet, c.meet), 0.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadPointTest,
    testing::Values(LeadCase{"Standing", {0, 0, 50}, {0, 0, 0}, {0, 0, 50}},
                    LeadCase{"Crossing", {0, 0, 50}, {30, 0, 0}, {15.7f, 0.0f, 50.0f}},
                    LeadCase{"Fleeing", {0, 0, 50}, {0, 0, 20}, {0.0f, 0.0f, 62.5f}},
                    LeadCase{"Coming", {0, 0, 50}, {0, 0, -20}, {0.0f, 0.0f, 41.7f}}),
    [](const testing::TestParamInfo<LeadCase>& param) { return std::string(param.param.name); });

}  // namespace
