/*
 * Fires launchers in small physics scenes and checks what arrives at the damage logs. A typical
 * test puts a car at the origin facing +z, places targets down the line, calls TryFire, lets time
 * run and reads the records. Bullet tests look at ownership, range, thin walls and which receiver
 * takes a hit; missile tests also record where and when the missile exploded. The last group
 * drives launchers through the controller by index. Settings on a template have to be made before
 * the shot that copies it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <set>

#include "WeaponsFixture.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "packages/weapons/Explosion.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/PooledObject.h"
#include "support/TestNames.h"

using engine::GameObject;
using weapons::WeaponLauncher;

namespace {

TEST_F(WeaponsTest, BulletDeliversOneRecordWithItsOwnerAndTheLaunchersDamage) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  DamageLog* target = MakeBox("Target", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 0.5f});
  ASSERT_TRUE(car.gun->TryFire());
  Seconds(1.0);
  ASSERT_EQ(target->records.size(), 1u);
  EXPECT_FLOAT_EQ(target->records[0].Damage, 25.0f);
  // The owner is the car's root, not the launcher or the "Weapons" child it sits under.
  EXPECT_EQ(target->records[0].Owner.get(), car.root);
  EXPECT_TRUE(car.log->records.empty());
}

TEST_F(WeaponsTest, BulletPassesThroughTheShootersOwnColliders) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // The muzzle sits inside the car's own box and a turret of the car stands in the line.
  car.gun->muzzle->transform().localPosition = {0.0f, 0.0f, -1.5f};
  GameObject& turret = GameObject::Create("Turret", car.root);
  // The turret's box covers z 0.75 to 1.25 and the body covers -2 to 2, so a shot from -1.5 starts
  // inside one of the car's colliders and crosses the other.
  turret.transform().localPosition = {0.0f, 0.0f, 1.0f};
  turret.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  auto& turretLog = turret.AddComponent<DamageLog>();
  DamageLog* target = MakeBox("Target", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 0.5f});
  Frames(1);
  ASSERT_TRUE(car.gun->TryFire());
  Seconds(0.5);
  EXPECT_TRUE(car.log->records.empty());
  EXPECT_TRUE(turretLog.records.empty());
  EXPECT_EQ(target->records.size(), 1u);
}

TEST_F(WeaponsTest, EnemiesOfOneSpawnGroupAreSeparateShooters) {
  // A group parents its cars under itself; the shooter is the car, not the group.
  GameObject& group = GameObject::Create("AIGroup");
  Car shooter = MakeCar("Enemy1", {0.0f, 0.0f, 0.0f}, &group);
  Car other = MakeCar("Enemy2", {0.0f, 0.0f, 15.0f}, &group);
  ASSERT_TRUE(shooter.gun->TryFire());
  Seconds(0.5);
  // If the topmost object counted as the shooter, both cars would share "AIGroup" as owner and
  // this hit would be passed over as the shooter's own.
  ASSERT_EQ(other.log->records.size(), 1u);
  EXPECT_EQ(other.log->records[0].Owner.get(), shooter.root);
  EXPECT_EQ(&shooter.weapons->ownerVehicle(), shooter.root);
}

TEST_F(WeaponsTest, HitRaisesImpactAndPlacesAPooledEffectThatGoesBackByItself) {
  auto sparks = GameObject::CreateTemplate("Sparks");
  sparks->AddComponent<weapons::PooledObject>().lifetime = 0.3f;
  // Set on the template, so the bullet fired below carries the effect.
  bullet->GetComponent<weapons::Bullet>()->impactEffect = sparks.get();
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  car.gun->fireInterval = 0.5f;
  MakeBox("Target", {0.0f, 0.0f, 20.0f}, {2.0f, 2.0f, 0.5f});
  ASSERT_TRUE(car.gun->TryFire());
  std::vector<std::pair<glm::vec3, glm::vec3>> impacts;
  // Attached to the live bullet straight after firing, before a frame can move it to the target.
  engine::FindObjectsOfType<weapons::Bullet>()[0]->onImpact.AddListener(
      [&](glm::vec3 point, glm::vec3 normal) { impacts.emplace_back(point, normal); });
  Seconds(0.2);
  ASSERT_EQ(impacts.size(), 1u);
  // The box is 0.5 deep around z = 20, so its near face is at 19.75 and its normal points back
  // along -z.
  EXPECT_NEAR(impacts[0].first.z, 19.75f, 1e-3f);
  EXPECT_NEAR(impacts[0].second.z, -1.0f, 1e-3f);
  weapons::ObjectPool* pool = weapons::ObjectPool::Global();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->CountAll(*sparks), 1);
  GameObject* effect = engine::FindGameObject("Sparks");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR(effect->transform().position().z, 19.75f, 1e-3f);
  // Facing out of the surface, back toward the shooter.
  EXPECT_NEAR(effect->transform().forward().z, -1.0f, 1e-3f);
  // Outlasts the effect's 0.3 s lifetime and also carries the clock past the gun's 0.5 s fire
  // interval, so the next shot is allowed.
  Seconds(0.4);
  EXPECT_EQ(pool->CountFree(*sparks), 1);
  ASSERT_TRUE(car.gun->TryFire());
  Seconds(0.2);
  EXPECT_EQ(pool->CountAll(*sparks), 1);  // the same effect object again
  EXPECT_EQ(engine::FindGameObject("Sparks"), effect);
}

// Speed against wall thickness. At 5000 a bullet covers 50 units in 0.01 s, so testing just its
// position at each step could miss a wall 0.01 thick.
struct TunnelCase {
  float speed;
  float wallThickness;
};

class BulletTunnelTest : public WeaponsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(BulletTunnelTest, FastBulletStopsAtAThinWall) {
  const TunnelCase& c = GetParam();
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  car.gun->projectileSpeed = c.speed;
  // Long enough that the range cannot end the flight before either box.
  car.gun->range = 500.0f;
  DamageLog* wall = MakeBox("Wall", {0.0f, 0.0f, 31.0f}, {6.0f, 6.0f, c.wallThickness});
  // Covers z 42 to 48 and catches a bullet that got through the wall, so its empty log shows that
  // the wall stopped it.
  DamageLog* behind = MakeBox("Behind", {0.0f, 0.0f, 45.0f}, {6.0f, 6.0f, 6.0f});
  ASSERT_TRUE(car.gun->TryFire());
  Seconds(2.0);
  EXPECT_EQ(wall->records.size(), 1u);
  EXPECT_TRUE(behind->records.empty());
}

INSTANTIATE_TEST_SUITE_P(Speeds, BulletTunnelTest,
                         ::testing::Values(TunnelCase{100.0f, 0.05f}, TunnelCase{1000.0f, 0.02f},
                                           TunnelCase{5000.0f, 0.01f}),
                         [](const auto& test) {
                           return TestName("Speed", test.param.speed, "Wall",
                                           test.param.wallThickness);
                         });

TEST_F(WeaponsTest, BulletFliesItsRangeAndNoFurther) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // Counted from the muzzle at z = 2.5, the flight ends at 17.5, short of the box's near face at
  // 18.75.
  car.gun->range = 15.0f;
  DamageLog* far = MakeBox("Far", {0.0f, 0.0f, 19.0f}, {2.0f, 2.0f, 0.5f});
  ASSERT_TRUE(car.gun->TryFire());
  Seconds(1.0);
  EXPECT_TRUE(far->records.empty());
  // The spent bullet is out of play, not still flying or lying in the scene.
  EXPECT_TRUE(engine::FindObjectsOfType<weapons::Bullet>().empty());
}

// Receivers: on the struck part, on the car's root, or both; the first object up the chain
// with an active one takes the hit.
struct DeliveryCase {
  // The name becomes the test's suffix. The enabled flag matters only when the part has a
  // receiver, and an expected count is checked only for a log that exists.
  const char* name;
  bool partReceives;
  bool partReceiverEnabled;
  bool rootReceives;
  std::size_t partRecords;
  std::size_t rootRecords;
};

class DeliveryTest : public WeaponsTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(DeliveryTest, FirstObjectUpTheChainWithActiveReceiversTakesTheHit) {
  const DeliveryCase& c = GetParam();
  Car shooter = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  GameObject& enemy = GameObject::Create("Enemy");
  enemy.transform().SetPosition({0.0f, 0.0f, 20.0f});
  enemy.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  DamageLog* rootLog = c.rootReceives ? &enemy.AddComponent<DamageLog>() : nullptr;
  GameObject& part = GameObject::Create("Body", &enemy);
  // The collider is on the child and the rigidbody on the root. The hit therefore strikes "Body",
  // and the search for a receiver climbs from there to "Enemy".
  part.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 4.0f});
  DamageLog* partLog = nullptr;
  if (c.partReceives) {
    partLog = &part.AddComponent<DamageLog>();
    // A disabled receiver must not swallow the hit: the search goes on to the root.
    partLog->SetEnabled(c.partReceiverEnabled);
  }
  ASSERT_TRUE(shooter.gun->TryFire());
  Seconds(0.5);
  if (partLog) {
    EXPECT_EQ(partLog->records.size(), c.partRecords);
  }
  if (rootLog) {
    EXPECT_EQ(rootLog->records.size(), c.rootRecords);
  }
}

// In BothPartFirst the root expects 0 records: the search ends at the first object that takes the
// hit, so one bullet is not counted twice.
INSTANTIATE_TEST_SUITE_P(Receivers, DeliveryTest,
                         ::testing::Values(DeliveryCase{"RootOnly", false, false, true, 0, 1},
                                           DeliveryCase{"PartOnly", true, true, false, 1, 0},
                                           DeliveryCase{"BothPartFirst", true, true, true, 1, 0},
                                           DeliveryCase{"DisabledPartPassesUp", true, false, true,
                                                        0, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- missiles ----

class MissileTest : public WeaponsTest {
 protected:
  // Fires the rocket pod and records where its missile explodes.
  void FireAndWatch(WeaponLauncher& rockets) {
    ASSERT_TRUE(rockets.TryFire());
    // Expects exactly one missile in flight, so call this with no earlier one still flying. A
    // failed ASSERT here leaves only this helper; the test itself goes on.
    const auto flying = engine::FindObjectsOfType<weapons::Missile>();
    ASSERT_EQ(flying.size(), 1u);
    // Subscribes before time passes, so even an explosion on the first frame is recorded.
    flying[0]->onExplosion.AddListener([this](glm::vec3 center) {
      explosions.push_back({center, engine::Time::time()});
    });
  }

  // Where a missile exploded and the engine time at that moment.
  struct Blast {
    glm::vec3 center;
    float time;
  };
  std::vector<Blast> explosions;
};

TEST_F(MissileTest, ExplosionDamageFallsOffWithDistanceAndStopsAtTheRadius) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // Gives the missile something to hit but has no log, so the records come from the boxes around
  // it.
  MakeBox("Wall", {0.0f, 0.0f, 15.0f}, {10.0f, 4.0f, 1.0f}, false);
  GameObject* near = &MakeBox("Near", {2.5f, 0.0f, 13.0f}, glm::vec3(0.5f))->gameObject();
  GameObject* far = &MakeBox("Far", {-4.5f, 0.0f, 13.0f}, glm::vec3(0.5f))->gameObject();
  DamageLog* outside = MakeBox("Outside", {8.0f, 0.0f, 13.0f}, glm::vec3(0.5f));
  FireAndWatch(*car.rockets);
  Seconds(2.0);

  ASSERT_EQ(explosions.size(), 1u);
  const Blast& blast = explosions[0];
  // It flew to the wall's face (z = 14.5) at 20 m/s and more, not exploding at launch.
  EXPECT_NEAR(blast.center.z, 14.3f, 0.3f);
  EXPECT_GT(blast.time, 0.3f);
  EXPECT_LT(blast.time, 0.7f);
  // Linear falloff over a radius of 6, measured to the object's position. For a blast at z = 14.3,
  // Near is about 2.82 away and takes about 53, Far is about 4.68 away and takes about 22;
  // Outside, at about 8.1, is beyond the radius.
  auto expected = [&](GameObject* object) {
    const float d = glm::distance(blast.center, object->transform().position());
    return 100.0f * (1.0f - d / 6.0f);
  };
  const auto& nearRecords = near->GetComponent<DamageLog>()->records;
  const auto& farRecords = far->GetComponent<DamageLog>()->records;
  ASSERT_EQ(nearRecords.size(), 1u);
  ASSERT_EQ(farRecords.size(), 1u);
  EXPECT_NEAR(nearRecords[0].Damage, expected(near), 1e-3f);
  EXPECT_NEAR(farRecords[0].Damage, expected(far), 1e-3f);
  EXPECT_GT(nearRecords[0].Damage, farRecords[0].Damage);
  EXPECT_GT(farRecords[0].Damage, 0.0f);
  EXPECT_EQ(nearRecords[0].Owner.get(), car.root);
  EXPECT_TRUE(outside->records.empty());
  EXPECT_TRUE(car.log->records.empty());
}

// A target that blows up when hit, setting off its own blast from inside the first one.
class FuelTank : public DamageLog {
 public:
  void ApplyDamage(const weapons::DamageRecord& record) override {
    DamageLog::ApplyDamage(record);
    // The record is added first, so the first hit sees a size of 1 and goes on to detonate. A
    // later hit is only logged, which keeps blasts from setting each other off without end.
    if (records.size() > 1) return;
    weapons::Explosion blast;
    blast.record.Damage = 50.0f;
    blast.radius = 4.0f;
    blastHits = blast.Detonate(transform().position(), &gameObject(), {&gameObject()});
  }
  // Stays -1 until the tank detonates, so "never went off" differs from "hit nothing".
  int blastHits = -1;
};

TEST_F(MissileTest, ABlastSetOffByAnotherHitsItsOwnTargetsAndTheFirstGoesOn) {
  Seconds(0.1);
  // The first blast reaches the tank and "Both"; the tank's own reaches "Both" and "Behind".
  GameObject& tank = GameObject::Create("Tank");
  tank.transform().SetPosition({0.0f, 0.0f, 3.0f});
  tank.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.5f));
  auto& fuel = tank.AddComponent<FuelTank>();
  DamageLog* both = MakeBox("Both", {0.0f, 0.0f, 1.0f}, glm::vec3(0.5f));
  DamageLog* behind = MakeBox("Behind", {0.0f, 0.0f, 6.0f}, glm::vec3(0.5f));
  // About 2.2 from the origin, inside the first blast, but its nearest point is over 4.1 from the
  // tank and outside the second. It shows that the outer blast still reaches its own targets when
  // another runs inside it.
  DamageLog* after = MakeBox("After", {-2.0f, 0.0f, -1.0f}, glm::vec3(0.5f));
  Seconds(0.1);

  weapons::Explosion first;
  first.record.Damage = 100.0f;
  first.radius = 4.5f;
  // Tank at 3, "Both" at 1 and "After" make three; "Behind" at 6 lies beyond 4.5.
  EXPECT_EQ(first.Detonate({0.0f, 0.0f, 0.0f}, nullptr, {}), 3);
  // "Both" and "Behind" only: the tank names itself in the call and is not counted among its own
  // hits.
  EXPECT_EQ(fuel.blastHits, 2);
  EXPECT_EQ(fuel.records.size(), 1u);
  EXPECT_EQ(both->records.size(), 2u);  // once from each blast
  EXPECT_EQ(behind->records.size(), 1u);
  EXPECT_EQ(after->records.size(), 1u);
  // 3 away with a radius of 4 leaves a quarter of 50, which is 12.5.
  EXPECT_NEAR(behind->records[0].Damage, 50.0f * (1.0f - 3.0f / 4.0f), 1e-3f);
}

TEST_F(MissileTest, TargetWithManyCollidersTakesTheBlastOnce) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  GameObject& truck = GameObject::Create("Truck");
  truck.transform().SetPosition({0.0f, 0.0f, 12.0f});
  truck.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& log = truck.AddComponent<DamageLog>();
  // Three separate colliders under one receiver, each within reach of the blast. Counting
  // colliders instead of receivers would give three records.
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    GameObject& part = GameObject::Create("Part", &truck);
    part.transform().localPosition = {x, 0.0f, 0.0f};
    part.AddComponent<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
  }
  ASSERT_TRUE(car.rockets->TryFire());
  Seconds(2.0);
  ASSERT_EQ(log.records.size(), 1u);
  // Struck directly: the full damage.
  EXPECT_FLOAT_EQ(log.records[0].Damage, 100.0f);
}

TEST_F(MissileTest, BlastSparesTheShootersVehicle) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // Ends the flight just past the muzzle, so the car itself is well inside the blast radius.
  missile->GetComponent<weapons::Missile>()->lifetime = 0.05f;
  DamageLog* bystander = MakeBox("Bystander", {3.0f, 0.0f, 2.0f}, glm::vec3(1.0f));
  FireAndWatch(*car.rockets);
  Seconds(0.5);
  ASSERT_EQ(explosions.size(), 1u);
  EXPECT_TRUE(car.log->records.empty());
  // The bystander's record shows that the blast did reach this area, so the car's empty log means
  // it was spared and not merely out of range.
  EXPECT_EQ(bystander->records.size(), 1u);
}

// Whether the rocket pod is given a target, and whether the target should then be hit.
struct HomingCase {
  bool homing;
  bool hits;
};

class MissileHomingTest : public MissileTest, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(MissileHomingTest, HomingMissileTurnsOntoItsTarget) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // 10 to the side of the line of fire: a missile flying straight passes further away than its
  // blast radius of 6, so only turning can reach the box.
  DamageLog* target = MakeBox("Target", {10.0f, 0.0f, 25.0f}, glm::vec3(1.0f));
  if (GetParam().homing) car.rockets->target = &target->gameObject();
  FireAndWatch(*car.rockets);
  // Must outlast the missile's lifetime, since the straight case explodes only when that runs out.
  Seconds(6.0);
  EXPECT_EQ(target->records.size(), GetParam().hits ? 1u : 0u);
  // Either way it exploded once: on the target, or when its lifetime ran out.
  EXPECT_EQ(explosions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Homing, MissileHomingTest,
                         ::testing::Values(HomingCase{true, true}, HomingCase{false, false}),
                         [](const auto& test) {
                           return std::string(test.param.homing ? "Homing" : "Straight");
                         });

TEST_F(MissileTest, ExpiredMissileExplodesAtTheEndOfItsLifetimeAndGoesBackToThePool) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  missile->GetComponent<weapons::Missile>()->lifetime = 1.0f;
  Frames(1);
  FireAndWatch(*car.rockets);
  // No frame has run since the shot, so this is the launch time.
  const float fired = engine::Time::time();
  Seconds(2.0);
  ASSERT_EQ(explosions.size(), 1u);
  // The allowance of 0.05 s leaves room for the lifetime ending between two frames.
  EXPECT_NEAR(explosions[0].time - fired, 1.0f, 0.05f);
  weapons::ObjectPool* pool = weapons::ObjectPool::Global();
  ASSERT_NE(pool, nullptr);
  // Equal counts mean that no missile from this template is still out of the pool.
  EXPECT_EQ(pool->CountFree(*missile), pool->CountAll(*missile));
}

// ---- the controller ----

TEST_F(WeaponsTest, ControllerListsLaunchersInChildOrderIncludingSwitchedOffOnes) {
  // An enemy template: the launchers start off and the spawning group switches them on.
  auto enemy = GameObject::CreateTemplate("Enemy");
  GameObject& arms = GameObject::Create("Weapons", enemy.get());
  auto& gun = AddLauncher(arms, "Gun", WeaponLauncher::kBullets, *bullet);
  AddLauncher(arms, "Rockets", WeaponLauncher::kMissiles, *missile);
  // Switched off in the template before copying, so the copy starts with both launchers off and
  // the controller must still list them.
  gun.gameObject().SetActive(false);
  arms.GetChild(1).SetActive(false);
  arms.AddComponent<weapons::WeaponController>();

  GameObject& copy = engine::Instantiate(*enemy);
  auto* controller = copy.GetComponentInChildren<weapons::WeaponController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->launchers.size(), 2u);
  EXPECT_EQ(controller->GetLauncher(0)->kind, WeaponLauncher::kBullets);
  EXPECT_EQ(controller->GetLauncher(1)->kind, WeaponLauncher::kMissiles);
  // The list in the copy has to point at the copy's own gun, not at the one in the template.
  EXPECT_EQ(&controller->GetLauncher(0)->gameObject(), copy.FindChild("Weapons/Gun"));
  // Being listed is not enough: a switched-off launcher refuses until its object is active.
  EXPECT_FALSE(controller->Fire(0));
  copy.FindChild("Weapons/Gun")->SetActive(true);
  Frames(1);
  EXPECT_TRUE(controller->Fire(0));
  EXPECT_FALSE(controller->Fire(1));
}

TEST_F(WeaponsTest, FiringALauncherThatDoesNotExistIsRefusedWithALogLine) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  // The car has launchers 0 and 1, so 2 is the first index past the end; -1 covers the other side.
  EXPECT_FALSE(car.weapons->Fire(2));
  EXPECT_FALSE(car.weapons->Fire(-1));
  EXPECT_TRUE(engine::Log::CapturedContains("Weapons of 'Player' have no launcher 2"));
}

TEST_F(WeaponsTest, SelectingTheNextLauncherSkipsSwitchedOffOnesAndWraps) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  GameObject& arms = car.weapons->gameObject();
  auto& third = AddLauncher(arms, "Spare", WeaponLauncher::kBullets, *bullet);
  // The controller gathered its list inside MakeCar, so the late launcher is added by hand as
  // index 2.
  car.weapons->launchers.emplace_back(&third);
  car.rockets->gameObject().SetActive(false);
  EXPECT_EQ(car.weapons->currentLauncher, 0);
  // From 0 the next is 1, which is off, so the selection lands on 2; one more step wraps round to
  // 0.
  car.weapons->SelectNextLauncher();
  EXPECT_EQ(car.weapons->currentLauncher, 2);
  car.weapons->SelectNextLauncher();
  EXPECT_EQ(car.weapons->currentLauncher, 0);
  Frames(1);
  EXPECT_TRUE(car.weapons->FireCurrent());
  // A full clip here is 10, so one shot leaves 9, and it came from the gun at index 0.
  EXPECT_EQ(car.gun->shotsLeft, 9);
}

TEST_F(WeaponsTest, LauncherWithoutAProjectileRefusesWithOneLogLine) {
  Car car = MakeCar("Player", {0.0f, 0.0f, 0.0f});
  car.gun->projectile = nullptr;
  EXPECT_FALSE(car.gun->TryFire());
  // Lets time pass between the tries, so the second refusal is a separate attempt and could have
  // logged again.
  Frames(10);
  EXPECT_FALSE(car.gun->TryFire());
  int lines = 0;
  for (const auto& line : engine::Log::Captured())
    if (line.message.find("Launcher 'Gun' cannot fire") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // A refused try costs no ammunition.
  EXPECT_EQ(car.gun->shotsLeft, 10);
}

}  // namespace
