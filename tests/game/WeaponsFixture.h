/*
 * Builds the scene pieces that the weapon tests share: projectile templates, armed cars and boxes
 * that log damage. MakeCar assembles a body, a log, two launchers and a controller, and the
 * launchers point at the fixture's templates. A test changes a template before firing, so the
 * projectile copied from it carries the change, then reads the logs after time has passed.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/DamageReceiver.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "support/EngineFixture.h"

// Keeps every damage record it is handed.
class DamageLog : public engine::Component, public weapons::DamageReceiver {
 public:
  std::vector<weapons::DamageRecord> records;
  void ApplyDamage(const weapons::DamageRecord& record) override { records.push_back(record); }
  float Total() const {
    float total = 0.0f;
    for (const auto& record : records) total += record.Damage;
    return total;
  }
};

// A kinematic car at a position, facing +z: a 2 x 1 x 4 box body with a damage log, and a
// "Weapons" child with a gun and a rocket pod, their muzzles just past the front bumper.
struct Car {
  // Borrowed pointers: the objects belong to the scene, so these hold only while the car exists.
  engine::GameObject* root;
  DamageLog* log;
  weapons::WeaponController* weapons;
  weapons::WeaponLauncher* gun;
  weapons::WeaponLauncher* rockets;
};

class WeaponsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bullet = weapons::Bullet::CreateTemplate();
    missile = weapons::Missile::CreateTemplate();
  }
  void TearDown() override {
    // The templates are engine objects, so they go while the engine is still up.
    bullet.reset();
    missile.reset();
    EngineTest::TearDown();
  }

  Car MakeCar(const std::string& name, glm::vec3 position, engine::GameObject* parent = nullptr) {
    engine::GameObject& root = engine::GameObject::Create(name, parent);
    root.transform().SetPosition(position);
    // Kinematic, so forces and hits do not move the car and distances in the tests stay exact.
    root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    root.AddComponent<engine::BoxCollider>().SetSize({2.0f, 1.0f, 4.0f});
    auto& log = root.AddComponent<DamageLog>();
    engine::GameObject& arms = engine::GameObject::Create("Weapons", &root);
    auto& gun = AddLauncher(arms, "Gun", weapons::WeaponLauncher::kBullets, *bullet);
    gun.damage = 25.0f;
    auto& rockets = AddLauncher(arms, "Rockets", weapons::WeaponLauncher::kMissiles, *missile);
    rockets.damage = 100.0f;
    rockets.projectileSpeed = 20.0f;
    rockets.fireInterval = 0.5f;
    // Added after both launchers, since the controller gathers its list from the children present:
    // gun at index 0, rockets at 1. A launcher added later has to be appended by hand.
    auto& controller = arms.AddComponent<weapons::WeaponController>();
    return {&root, &log, &controller, &gun, &rockets};
  }

  static weapons::WeaponLauncher& AddLauncher(engine::GameObject& arms, const std::string& name,
                                              int kind, engine::GameObject& projectile) {
    engine::GameObject& object = engine::GameObject::Create(name, &arms);
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &object);
    // The 4-long body ends at z = 2, so shots start 0.5 in front of it.
    muzzle.transform().localPosition = {0.0f, 0.0f, 2.5f};
    auto& launcher = object.AddComponent<weapons::WeaponLauncher>();
    launcher.kind = kind;
    // Points at the template without owning it; the template must outlive the launcher's use.
    launcher.projectile = &projectile;
    launcher.muzzle = &muzzle;
    return launcher;
  }

  // A static box, with a damage log unless told otherwise.
  DamageLog* MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                     bool receives = true) {
    engine::GameObject& box = engine::GameObject::Create(name);
    box.transform().SetPosition(position);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return receives ? &box.AddComponent<DamageLog>() : nullptr;
  }

  std::unique_ptr<engine::GameObject> bullet;
  std::unique_ptr<engine::GameObject> missile;
};
