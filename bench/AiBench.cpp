#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "packages/ai/EnemyDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"

namespace {

constexpr float kArenaSize = 500.0f;
// Enemies start on circles around the player, the innermost this far out, the circles this
// far apart and the cars on a circle this far apart: a thousand fit inside 220 m.
constexpr float kSpawnRadius = 100.0f;
constexpr float kRingSpacing = 12.0f;
constexpr float kCarSpacing = 10.0f;
// Every size simulates the same time after the same start, so each measures the same motion
// (drivers converge on the parked player, so a longer run measures a denser fight).
constexpr int kWarmUpSteps = 150;
constexpr int kMeasuredSteps = 250;

// A 300 x 300 arena with a ring of eight walls, the player parked in the middle and `enemies`
// armed enemy cars on circles around it, in physics and on the navigation mesh.
class Arena {
 public:
  Arena(bool driven, int enemies)
      : sedan_(vehicle::VehicleTemplates::Create("Sedan")),
        bullet_(weapons::Bullet::CreateTemplate()) {
    engine::Random::InitState(42);
    engine::NavMeshGeometry mesh;
    mesh.AddGroundQuad({0.0f, 0.0f, 0.0f}, {kArenaSize, kArenaSize});
    AddBox({0.0f, -0.5f, 0.0f}, {kArenaSize, 1.0f, kArenaSize});
    for (int i = 0; i < 8; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
      const glm::vec3 center{50.0f * std::sin(angle), 1.5f, 50.0f * std::cos(angle)};
      const glm::vec3 size{18.0f, 3.0f, 2.0f};
      AddBox(center, size);
      mesh.AddBoxObstacle(center, size);
    }
    engine::NavMesh::Build(mesh);
    auto& player = engine::Instantiate(*sedan_);
    player.tag = "Player";
    for (int i = 0; i < enemies; ++i) AddEnemy(i, driven);
  }

 private:
  static void AddBox(glm::vec3 center, glm::vec3 size) {
    auto& box = engine::GameObject::Create("Box");
    box.transform().localPosition = center;
    box.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  // The place of the index-th car: the circles fill from the inside out.
  static void Place(int index, float& radius, float& angle) {
    int ring = 0;
    int first = 0;
    while (true) {
      radius = kSpawnRadius + kRingSpacing * static_cast<float>(ring);
      const int onRing = static_cast<int>(glm::two_pi<float>() * radius / kCarSpacing);
      if (index < first + onRing) {
        // Each circle turned by half a place, so no car starts right behind another.
        angle = glm::two_pi<float>() *
                (static_cast<float>(index - first) + 0.5f * static_cast<float>(ring % 2)) /
                static_cast<float>(onRing);
        return;
      }
      first += onRing;
      ++ring;
    }
  }

  void AddEnemy(int index, bool driven) {
    float radius = 0.0f;
    float angle = 0.0f;
    Place(index, radius, angle);
    auto& car = engine::Instantiate(*sedan_);
    car.name = "Enemy" + std::to_string(index);
    car.transform().localPosition = {radius * std::sin(angle), 0.3f, radius * std::cos(angle)};
    car.transform().SetEulerAngles({0.0f, glm::degrees(angle) + 180.0f, 0.0f});
    auto& arms = engine::GameObject::Create("Weapons", &car);
    auto& gun = engine::GameObject::Create("Gun", &arms).AddComponent<weapons::WeaponLauncher>();
    gun.transform().localPosition = {0.0f, 1.4f, 0.0f};
    gun.projectile = bullet_.get();
    gun.clipSize = 0;
    gun.shotsLeft = 1000000;
    gun.range = 60.0f;
    arms.AddComponent<weapons::WeaponController>();
    if (driven) {
      car.AddComponent<ai::EnemyDriver>().profile = {.aggression = 0.7f, .accuracy = 0.5f};
    } else {
      // The same physics load without a brain: every car drives a fixed circle.
      auto& input = car.GetComponent<vehicle::VehicleController>()->input;
      input.throttle = 0.6f;
      input.steering = 0.3f;
    }
  }

  std::unique_ptr<engine::GameObject> sedan_;
  std::unique_ptr<engine::GameObject> bullet_;
};

// One 0.02 s frame, which holds exactly one fixed step: drivers, vehicles, physics, shots.
void RunArena(benchmark::State& state, bool driven) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  const int enemies = static_cast<int>(state.range(0));
  Arena arena(driven, enemies);
  for (int i = 0; i < kWarmUpSteps; ++i) engine.Tick(0.02f);  // everyone under way
  double worst = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Tick(0.02f);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
  }
  state.counters["cars"] = enemies + 1;
  state.counters["worst_step_us"] = worst;
  // Time per car, to read how the step grows with the number of cars.
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (enemies + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AiFixedStepEnemyDrivers(benchmark::State& state) { RunArena(state, true); }
BENCHMARK(BM_AiFixedStepEnemyDrivers)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

void BM_AiFixedStepCarsWithoutDrivers(benchmark::State& state) { RunArena(state, false); }
BENCHMARK(BM_AiFixedStepCarsWithoutDrivers)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(kMeasuredSteps)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
