/*
 * Tests small combat components one at a time, on scenes built from bare game objects instead of a
 * loaded level. A test builds its object by hand, pokes it directly (a damage call, a dispatched
 * trigger, a button press) or lets physics do it, then steps game time with Frames or Seconds and
 * reads the public state. Many checks sit just before and just after a delay runs out, so the step
 * lengths within a test add up and can't be changed singly. Coins are read as absolute totals, so
 * the tests need the kill count to start at zero.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "combat/vehicle/PlayerDead.h"
#include "combat/vehicle/Respawn.h"
#include "combat/vehicle/ShieldController.h"
#include "combat/vehicle/TyresDamageManager.h"
#include "combat/weapons/HealthScript.h"
#include "combat/weapons/PcWeaponFireSystem.h"
#include "combat/weapons/rocketController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/PersistentKeys.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using game::HealthScript;

namespace {

// A target of the older health model: intact and wreck parts, a health bar, smoke and a
// wheel, on a kinematic box.
struct Target {
  GameObject* root;
  // Null until MakeTarget has added the component, which happens after the parts exist.
  HealthScript* health;
  GameObject* intact;
  GameObject* wreck;
  GameObject* bar;
  GameObject* smoke;
  GameObject* wheel;
};

// The kinematic body keeps hits from pushing the target away. The box is 2 m wide around
// `position`, so a target at z = 20 has its near face at z = 19, which the rocket test relies on.
Target MakeTarget(const std::string& tag, float startingHealth, glm::vec3 position = {}) {
  GameObject& root = GameObject::Create("Target");
  root.tag = tag;
  root.transform().SetPosition(position);
  root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  root.AddComponent<engine::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
  auto part = [&](const char* name, bool active) {
    GameObject& object = GameObject::Create(name, &root);
    object.SetActive(active);
    return &object;
  };
  // Braced initialisers run left to right, so the parts are created in field order. The wreck and
  // the smoke start hidden, so a test can see them being switched on.
  Target target{&root,
                nullptr,
                part("Intact", true),
                part("Wrecked", false),
                part("HealthBar", true),
                part("Smoke", false),
                part("Wheel", true)};
  auto& health = root.AddComponent<HealthScript>();
  health.startingHealth = startingHealth;
  health.NotDestroyedObjects.emplace_back(target.intact);
  health.destroyedObjects.emplace_back(target.wreck);
  health.HealthBar = target.bar;
  health.SmokeParticle = target.smoke;
  health.Wheel = target.wheel;
  target.health = &health;
  return target;
}

int KillCoins() { return game::keys::enemyKillCoins.Get(); }

}  // namespace

// ---- the older health model ----

class HealthScriptTest : public EngineTest {};

// 100 health less 50 leaves the bar at half length and no smoke; 15 more leaves 35, which is low
// enough for smoke.
TEST_F(HealthScriptTest, AnEnemysBarShrinksItsSmokeShowsAndItsDestructionPaysOnce) {
  Target target = MakeTarget("Enemy", 100.0f);
  Frames(1);
  target.health->Damage(50.0f);
  EXPECT_FLOAT_EQ(target.bar->transform().localScale.z, 0.5f);
  EXPECT_FALSE(target.smoke->activeSelf());
  target.health->Damage(15.0f);  // 35 %
  EXPECT_TRUE(target.smoke->activeSelf());
  EXPECT_EQ(KillCoins(), 0);

  // 35 less 40 would be -5, yet the health must read exactly 0.
  target.health->Damage(40.0f);
  EXPECT_EQ(KillCoins(), 1000);
  EXPECT_FALSE(target.health->enabled());
  EXPECT_FALSE(target.bar->activeSelf());
  EXPECT_FALSE(target.wheel->activeSelf());
  EXPECT_FALSE(target.intact->activeSelf());
  EXPECT_TRUE(target.wreck->activeSelf());
  EXPECT_FLOAT_EQ(target.health->currentHealth, 0.0f);

  // A hit on the wreck must neither pay a second 1000 nor take the health below zero.
  target.health->Damage(40.0f);
  EXPECT_EQ(KillCoins(), 1000);
  EXPECT_FLOAT_EQ(target.health->currentHealth, 0.0f);

  // The wreck is still there 3.5 s after the kill and hidden by 3.7 s, so the delay has to fall
  // between the two.
  Seconds(3.5);
  EXPECT_TRUE(target.root->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(target.root->activeSelf());
}

// One blow of 150 goes past the full health. The parts still swap and the root still hides, but
// the bar keeps its full scale and the component stays enabled, unlike on an enemy.
TEST_F(HealthScriptTest, AnythingButAnEnemyIsWreckedWithoutPayOrBar) {
  Target target = MakeTarget("Untagged", 100.0f);
  Frames(1);
  target.health->Damage(150.0f);
  EXPECT_EQ(KillCoins(), 0);
  EXPECT_FLOAT_EQ(target.bar->transform().localScale.z, 1.0f);
  EXPECT_TRUE(target.bar->activeSelf());
  EXPECT_TRUE(target.health->enabled());
  EXPECT_FALSE(target.intact->activeSelf());
  EXPECT_TRUE(target.wreck->activeSelf());
  Seconds(3.7);
  EXPECT_FALSE(target.root->activeSelf());
}

// ---- the rocket ----

struct RocketCase {
  // Becomes the suffix of the generated test's name, so it must be unique and hold only characters
  // GoogleTest accepts there.
  std::string name;
  std::string rocketTag;
  std::string targetTag;
  // Also tells whether the target should be wrecked: above zero means yes.
  int coins;
};

class RocketTest : public EngineTest, public ::testing::WithParamInterface<RocketCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    explosion = GameObject::CreateTemplate("Explosion");
    rocket = GameObject::CreateTemplate("Rocket");
    auto& body = rocket->AddComponent<engine::Rigidbody>();
    body.SetMass(10000.0f);  // the launch push makes 40 m/s of it
    // With ordinary gravity the rocket would sink about a metre in its half-second flight and
    // could pass under the target, whose box spans y = 0 to 2.
    body.SetUseGravity(false);
    // At 40 m/s a 0.02 s step covers 0.8 m, four times the rocket's radius. Continuous detection
    // stops it at the surface, where the blast position is measured.
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    rocket->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    rocket->AddComponent<game::rocketController>().explosion = explosion.get();
  }
  // The templates go before the base fixture is torn down, and the rocket goes first because its
  // controller refers to the explosion.
  void TearDown() override {
    rocket.reset();
    explosion.reset();
    EngineTest::TearDown();
  }

  // The tag is put on the template before copying, so the new shot carries it from the start.
  // Rockets are destroyed later, so callers keep the result in a Ref, which then tests false.
  GameObject& Fire(const std::string& tag, float x) {
    rocket->tag = tag;
    GameObject& shot = engine::Instantiate(*rocket);
    shot.transform().SetPosition({x, 1.0f, 0.0f});
    return shot;
  }

  std::unique_ptr<GameObject> explosion;
  std::unique_ptr<GameObject> rocket;
};

TEST_P(RocketTest, OneRocketWrecksAnEnemyWithFiveHundredHealth) {
  const RocketCase c = GetParam();
  Target target = MakeTarget(c.targetTag, 500.0f, {0.0f, 1.0f, 20.0f});
  const engine::Ref<GameObject> first = Fire(c.rocketTag, 0.0f);
  // The gap is 18.8 m, and 18.8 / 40 is 0.47 s.
  Seconds(1.0);  // it hits after about half a second
  EXPECT_EQ(KillCoins(), c.coins);
  EXPECT_EQ(target.wreck->activeSelf(), c.coins > 0);
  GameObject* blast = engine::FindGameObject("Explosion");
  ASSERT_NE(blast, nullptr);
  // Target centre 20, less half the box (1) and the rocket's radius (0.2), gives 18.8.
  EXPECT_NEAR(blast->transform().position().z, 18.8f, 0.5f);

  // Beside the first, which still lies against the target.
  const engine::Ref<GameObject> second = Fire(c.rocketTag, 0.6f);
  // At 0.6 m aside, two rockets of radius 0.2 clear each other by 0.2 m, and the second still
  // meets the box, which reaches 1 m to the side.
  Seconds(1.0);
  EXPECT_EQ(KillCoins(), c.coins);
  // The first rocket is now 2.7 s old and gone, while the second is 1.7 s old and still there. One
  // more second brings the second to 2.7 s, and by then both blasts must be gone too.
  Seconds(0.7);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  Seconds(1.0);
  EXPECT_FALSE(second);
  EXPECT_EQ(engine::FindGameObject("Explosion"), nullptr);
}

// Only a "Bullet" rocket on an "Enemy" target pays; the other two rows change one tag each.
INSTANTIATE_TEST_SUITE_P(Tags, RocketTest,
                         ::testing::Values(RocketCase{"BulletOnEnemy", "Bullet", "Enemy", 1000},
                                           RocketCase{"UntaggedRocket", "Untagged", "Enemy", 0},
                                           RocketCase{"OnNonEnemy", "Bullet", "Companion", 0}),
                         [](const auto& param) { return param.param.name; });

// ---- the shield ----

class ShieldTest : public EngineTest {};

TEST_F(ShieldTest, StaysUpTenSecondsThenTellsItsOwnerOnceAndHides) {
  GameObject& shield = GameObject::Create("Shield");
  auto& controller = shield.AddComponent<game::ShieldController>();
  int ended = 0;
  controller.ShieldTimer([&] { ++ended; });
  Seconds(5.0);
  // Raised again halfway: the ten seconds start over.
  controller.ShieldTimer([&] { ++ended; });
  // This reaches 14.9 s after the first call, well past its original end at 10 s. Both callbacks
  // raise the same counter, so a final count of 1 also shows that the replaced callback never ran.
  Seconds(9.9);
  EXPECT_TRUE(shield.activeSelf());
  EXPECT_TRUE(controller.isStartTime);
  EXPECT_EQ(ended, 0);
  Seconds(0.2);
  EXPECT_FALSE(shield.activeSelf());
  EXPECT_FALSE(controller.isStartTime);
  EXPECT_EQ(ended, 1);
}

// ---- the tyre ----

class TyresTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    car = &GameObject::Create("Car");
    car->transform().SetPosition({5.0f, 0.0f, 0.0f});
    GameObject& physicsWheel = GameObject::Create("WheelColliderFL", car);
    wheelCollider = &physicsWheel.AddComponent<engine::WheelCollider>();
    tyre = &GameObject::Create("TyreFL", car);
    tyre->transform().localPosition = {-0.8f, 0.35f, 1.3f};
    tyre->AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    manager = &tyre->AddComponent<game::TyresDamageManager>();
    manager->tagsToDetect = {"Enemy", "Bullet"};
    manager->wheelCollider = wheelCollider;
    for (const char* tag : {"Enemy", "Untagged"}) {
      GameObject& other = GameObject::Create(std::string(tag) + "Thing");
      other.tag = tag;
      // Far from the car, so no real overlap adds hits to those the tests dispatch.
      other.transform().SetPosition({100.0f, 0.0f, 0.0f});
      (std::string(tag) == "Enemy" ? enemy : stranger) = &other.AddComponent<engine::BoxCollider>();
    }
    Seconds(1.0);
  }

  // Hands the event straight to the tyre without any overlap, so a test picks the exact moment of
  // a hit.
  void Touch(engine::Collider& other) { engine->DispatchTriggerEnter(*tyre, other); }

  GameObject* car = nullptr;
  GameObject* tyre = nullptr;
  engine::WheelCollider* wheelCollider = nullptr;
  game::TyresDamageManager* manager = nullptr;
  engine::Collider* enemy = nullptr;
  engine::Collider* stranger = nullptr;
};

// A counted hit costs 20. The touch at 0.3 s is ignored and doesn't restart the wait: the one at
// 0.6 s counts, though only 0.3 s after it. The stranger's touch just before doesn't use up the
// turn either.
TEST_F(TyresTest, CountsOneHitPerHalfSecondFromTheListedTagsOnly) {
  Touch(*enemy);
  Touch(*enemy);
  EXPECT_FLOAT_EQ(manager->Health, 80.0f);
  Seconds(0.3);
  Touch(*enemy);
  EXPECT_FLOAT_EQ(manager->Health, 80.0f);
  Seconds(0.3);
  Touch(*stranger);
  EXPECT_FLOAT_EQ(manager->Health, 80.0f);
  Touch(*enemy);
  EXPECT_FLOAT_EQ(manager->Health, 60.0f);
}

TEST_F(TyresTest, TheFifthCountedHitPopsTheTyreOffAndTheCarRidesOnTheRim) {
  const glm::vec3 tyreAt = tyre->transform().position();
  // The 0.6 s gaps clear the half-second wait, so all four touches count and leave 20 health for
  // the fifth to take.
  for (int hit = 0; hit < 4; ++hit) {
    Touch(*enemy);
    Seconds(0.6);
  }
  EXPECT_FALSE(manager->isDamaged);
  Touch(*enemy);
  ASSERT_TRUE(manager->isDamaged);
  ASSERT_TRUE(manager->newTyre);
  GameObject& loose = *manager->newTyre;
  EXPECT_EQ(loose.parent(), nullptr);
  // The car stands at x = 5 and the tyre at -0.8 within it, so the loose tyre belongs at x = 4.2.
  // A copy that kept the local position without its parent would land at -0.8.
  EXPECT_LT(glm::length(loose.transform().position() - tyreAt), 1e-4f);
  EXPECT_NE(loose.GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(loose.GetComponents<engine::SphereCollider>().size(), 2u);
  EXPECT_FALSE(tyre->activeSelf());
  EXPECT_EQ(wheelCollider->transform().localScale, glm::vec3(0.35f));

  // The copy's own damage manager is gone only once a frame has passed.
  Frames(1);
  EXPECT_EQ(loose.GetComponent<game::TyresDamageManager>(), nullptr);
  Seconds(0.6);
  // Past the wait again, another touch must not pop off a second tyre.
  Touch(*enemy);
  EXPECT_EQ(manager->newTyre.get(), &loose);
}

// ---- respawn ----

class RespawnTest : public EngineTest {};

TEST_F(RespawnTest, WhateverFallsIntoTheTriggerIsPutBackAtTheNode) {
  GameObject& zone = GameObject::Create("FallZone");
  zone.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  GameObject& node = GameObject::Create("RespawnNode");
  node.transform().SetPosition({10.0f, 50.0f, 0.0f});
  zone.AddComponent<game::Respawn>().RespawnNode = node;
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0.0f, 3.0f, 0.0f});
  ball.AddComponent<engine::Rigidbody>();
  ball.AddComponent<engine::SphereCollider>();
  GameObject& bystander = GameObject::Create("Bystander");
  bystander.transform().SetPosition({-10.0f, 3.0f, 0.0f});
  bystander.AddComponent<engine::Rigidbody>();
  bystander.AddComponent<engine::SphereCollider>();

  // A fall of 3 m takes about 0.8 s, so the ball has little time to drop again from y = 50 and is
  // still above 40. The bystander falls 10 m to the side of the zone and keeps its x.
  Seconds(1.0);
  EXPECT_NEAR(ball.transform().position().x, 10.0f, 1e-3f);
  EXPECT_GT(ball.transform().position().y, 40.0f);
  EXPECT_NEAR(bystander.transform().position().x, -10.0f, 1e-3f);
}

// ---- desktop firing ----

class PcWeaponFireSystemTest : public EngineTest {};

TEST_F(PcWeaponFireSystemTest, Fire1ShootsAndFire2CyclesTheWeapons) {
  auto bullet = weapons::Bullet::CreateTemplate();
  auto missile = weapons::Missile::CreateTemplate();
  GameObject& car = GameObject::Create("Car");
  car.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  GameObject& arms = GameObject::Create("Weapons", &car);
  // Indexed by kind, so the two kind constants must be 0 and 1.
  weapons::WeaponLauncher* launchers[2] = {};
  for (int kind : {weapons::WeaponLauncher::kBullets, weapons::WeaponLauncher::kMissiles}) {
    auto& launcher = GameObject::Create(kind == 0 ? "Gun" : "Rockets", &arms)
                         .AddComponent<weapons::WeaponLauncher>();
    launcher.kind = kind;
    launcher.projectile = kind == 0 ? bullet.get() : missile.get();
    launcher.prewarmCount = 0;
    launchers[kind] = &launcher;
  }
  auto& controller = arms.AddComponent<weapons::WeaponController>();
  car.AddComponent<game::PcWeaponFireSystem>();
  Frames(1);

  // Held for a single frame, the button takes one shot from the gun.
  engine::Input::SetButton("Fire1", true);
  Frames(1);
  engine::Input::SetButton("Fire1", false);
  EXPECT_EQ(launchers[0]->shotsLeft, 9);
  EXPECT_EQ(controller.currentLauncher, 0);

  engine::Input::SetButton("Fire2", true);
  Frames(1);
  engine::Input::SetButton("Fire2", false);
  EXPECT_EQ(controller.currentLauncher, 1);
  // Several idle frames after the switch, the rockets still have all 10 shots: changing weapon
  // doesn't fire it.
  Frames(5);
  EXPECT_EQ(launchers[1]->shotsLeft, 10);
  Frames(1);
  bullet.reset();
  missile.reset();
}

TEST_F(PcWeaponFireSystemTest, WithoutWeaponsTheButtonsDoNothing) {
  GameObject& car = GameObject::Create("Car");
  auto& fire = car.AddComponent<game::PcWeaponFireSystem>();
  engine::Input::SetButton("Fire1", true);
  engine::Input::SetButton("Fire2", true);
  Frames(2);
  EXPECT_FALSE(fire.weapon);
}

// ---- the player marker ----

class PlayerDeadTest : public EngineTest {};

// A marker added to an inactive object doesn't take over until that object is activated.
// Destroying the latest one leaves no instance at all, even though the first marker is still
// alive.
TEST_F(PlayerDeadTest, InstanceIsTheMarkerEnabledLast) {
  EXPECT_EQ(game::PlayerDead::Instance(), nullptr);
  auto& first = GameObject::Create("First").AddComponent<game::PlayerDead>();
  GameObject& secondCar = GameObject::Create("Second");
  secondCar.SetActive(false);
  auto& second = secondCar.AddComponent<game::PlayerDead>();
  EXPECT_EQ(game::PlayerDead::Instance(), &first);
  secondCar.SetActive(true);
  EXPECT_EQ(game::PlayerDead::Instance(), &second);
  engine::Destroy(secondCar);
  Frames(1);
  EXPECT_EQ(game::PlayerDead::Instance(), nullptr);
}
