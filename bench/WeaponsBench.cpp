#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponLauncher.h"

namespace {

constexpr int kLaunchers = 200;

// 200 launchers in a 20 x 10 grid over a ground slab, each firing once a second a shot that
// lives about a second, so some 200 projectiles are in flight at every step.
class Range {
 public:
  explicit Range(std::unique_ptr<engine::GameObject> projectile)
      : projectile_(std::move(projectile)) {
    auto& ground = engine::GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::BoxCollider>().SetSize({1000.0f, 1.0f, 1000.0f});
    for (int i = 0; i < kLaunchers; ++i) {
      auto& object = engine::GameObject::Create("Launcher" + std::to_string(i));
      object.transform().localPosition = {3.0f * static_cast<float>(i % 20), 1.0f,
                                          3.0f * static_cast<float>(i / 20)};
      auto& launcher = object.AddComponent<weapons::WeaponLauncher>();
      launcher.projectile = projectile_.get();
      launcher.clipSize = 0;
      launcher.shotsLeft = 1000000;
      launcher.fireInterval = 0.99f;
      launcher.projectileSpeed = 100.0f;
      launcher.range = 100.0f;
      launcher.prewarmCount = 2 * kLaunchers;
      launchers_.push_back(&launcher);
    }
  }

  // One fixed step (and its frame), every launcher trying to fire.
  void Step(engine::Engine& engine) {
    engine.Tick(0.02f);
    for (weapons::WeaponLauncher* launcher : launchers_) launcher->TryFire();
  }

 private:
  std::unique_ptr<engine::GameObject> projectile_;
  std::vector<weapons::WeaponLauncher*> launchers_;
};

template <class Projectile>
double InFlight() {
  double flying = 0.0;
  for (Projectile* projectile : engine::FindObjectsOfType<Projectile>())
    if (projectile->inFlight()) ++flying;
  return flying;
}

void BM_Weapons200BulletsInFlight(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  Range range(weapons::Bullet::CreateTemplate());
  for (int i = 0; i < 120; ++i) range.Step(engine);
  for (auto _ : state) range.Step(engine);
  state.counters["in_flight"] = InFlight<weapons::Bullet>();
}
BENCHMARK(BM_Weapons200BulletsInFlight)->Unit(benchmark::kMicrosecond);

void BM_Weapons200MissilesInFlight(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  auto missile = weapons::Missile::CreateTemplate();
  auto& settings = *missile->GetComponent<weapons::Missile>();
  settings.thrust = 0.0f;
  settings.lifetime = 0.98f;  // explodes in the air just before the next launch
  Range range(std::move(missile));
  for (int i = 0; i < 120; ++i) range.Step(engine);
  for (auto _ : state) range.Step(engine);
  state.counters["in_flight"] = InFlight<weapons::Missile>();
}
BENCHMARK(BM_Weapons200MissilesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
