/*
 * Measures a simulation step with a steady number of bullets or missiles in the air. Range builds
 * the ground and launchers and owns the projectile template they fire; each Step ticks the engine
 * and then asks every launcher to shoot. Both benchmarks run 120 steps first, so timing starts
 * once launches and expiries balance, and report the projectiles still flying at the end.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/InFlight.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponLauncher.h"

namespace {

constexpr int kPerRow = 20;

// Launchers in rows of 20 over a ground slab, each firing once a second a shot that lives
// about a second, so about one projectile per launcher is in flight at every step.
class Range {
 public:
  // Takes ownership of the template because the launchers hold only a raw pointer to it, so it has
  // to stay alive as long as they fire.
  Range(std::unique_ptr<engine::GameObject> projectile, int launchers)
      : projectile_(std::move(projectile)) {
    auto& ground = engine::GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::BoxCollider>().SetSize({1000.0f, 1.0f, 1000.0f});
    for (int i = 0; i < launchers; ++i) {
      auto& object = engine::GameObject::Create("Launcher" + std::to_string(i));
      // Launcher 45 stands in column 5 of row 2, at x = 15 and z = 6.
      object.transform().localPosition = {3.0f * static_cast<float>(i % kPerRow), 1.0f,
                                          3.0f * static_cast<float>(i / kPerRow)};
      auto& launcher = object.AddComponent<weapons::WeaponLauncher>();
      launcher.projectile = projectile_.get();
      launcher.clipSize = 0;
      launcher.shotsLeft = 1000000;
      // Steps last 0.02 s: 49 make 0.98 s and 50 make 1.00 s. An interval between the two keeps
      // rounding from delaying a shot by a step.
      launcher.fireInterval = 0.99f;
      launcher.projectileSpeed = 100.0f;
      // At speed 100 a shot covers this range in one second, which matches the firing interval.
      launcher.range = 100.0f;
      launcher.prewarmCount = 2 * launchers;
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

void BM_WeaponsBulletsInFlight(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  Range range(weapons::Bullet::CreateTemplate(), static_cast<int>(state.range(0)));
  // 120 steps are 2.4 s, more than two full rounds of fire.
  for (int i = 0; i < 120; ++i) range.Step(engine);
  for (auto _ : state) range.Step(engine);
  state.counters["in_flight"] = bench::InFlight<weapons::Bullet>();
}
BENCHMARK(BM_WeaponsBulletsInFlight)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond);

void BM_Weapons200MissilesInFlight(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  auto missile = weapons::Missile::CreateTemplate();
  auto& settings = *missile->GetComponent<weapons::Missile>();
  // Settings go on the template before it is moved into Range, so that every missile launched from
  // it carries them.
  settings.thrust = 0.0f;
  settings.lifetime = 0.98f;  // explodes in the air just before the next launch
  Range range(std::move(missile), 200);
  for (int i = 0; i < 120; ++i) range.Step(engine);
  for (auto _ : state) range.Step(engine);
  state.counters["in_flight"] = bench::InFlight<weapons::Missile>();
}
BENCHMARK(BM_Weapons200MissilesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
