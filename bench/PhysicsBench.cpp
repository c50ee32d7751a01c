/*
 * Times one 0.02 s physics step in three setups: boxes driven through the engine's objects and
 * components, the same boxes directly on Bullet, and cars under constant throttle and steering.
 * The two box benchmarks share DropPoint and DropTilt, the step length and the re-drop interval,
 * so the difference between their times is the cost of the engine's layer. Each benchmark builds
 * its scene and runs at least one step before the timed loop.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleTemplates.h"

namespace {

// Used both as the fixed step and as the frame time handed to Tick, so that a frame carries one
// step's worth of time.
constexpr float kStep = 0.02f;
// Boxes are lifted back up this often, so the world never falls asleep.
constexpr int kStepsPerDrop = 150;

// Box i of n starts here: a grid of columns, three boxes high, tilted a little.
btVector3 DropPoint(int i) {
  // Three consecutive indices share a column, and 32 columns make a row. Box 100 is in column 33,
  // so it starts at x = 1 * 1.5 - 24 = -22.5, y = 2 + 1 * 1.2 = 3.2 and z = -22.5.
  const int column = i / 3;
  return {static_cast<float>(column % 32) * 1.5f - 24.0f, 2.0f + static_cast<float>(i % 3) * 1.2f,
          static_cast<float>(column / 32) * 1.5f - 24.0f};
}

// Bullet takes yaw, pitch and roll in radians here. The angles grow with the index, so box 10 gets
// a yaw of 1 and a pitch of 0.5, and every run repeats the same tumble.
btQuaternion DropTilt(int i) { return btQuaternion(0.1f * i, 0.05f * i, 0.0f); }

// The world through our layer: a ground collider and boxes with a Rigidbody each.
void BM_WorldStep(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  engine::Time::SetFixedDeltaTime(kStep);
  auto& ground = engine::GameObject::Create("Ground");
  // The slab is one unit thick, so its centre at -0.5 puts the top at y = 0.
  ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground.AddComponent<engine::BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
  const int count = static_cast<int>(state.range(0));
  std::vector<engine::Rigidbody*> boxes;
  for (int i = 0; i < count; ++i) {
    auto& box = engine::GameObject::Create("Box" + std::to_string(i));
    box.AddComponent<engine::BoxCollider>();
    boxes.push_back(&box.AddComponent<engine::Rigidbody>());
  }
  auto drop = [&] {
    for (int i = 0; i < count; ++i) {
      const btVector3 at = DropPoint(i);
      const btQuaternion tilt = DropTilt(i);
      // Bullet's quaternion is only a carrier here: SetRotation gets w first, whereas Bullet's own
      // constructor order puts it last.
      boxes[static_cast<std::size_t>(i)]->transform().SetPosition({at.x(), at.y(), at.z()});
      boxes[static_cast<std::size_t>(i)]->transform().SetRotation(
          {tilt.w(), tilt.x(), tilt.y(), tilt.z()});
      boxes[static_cast<std::size_t>(i)]->SetVelocity(glm::vec3(0.0f));
    }
  };
  drop();
  engine.Tick(kStep);
  int steps = 0;
  for (auto _ : state) {
    // 150 steps are 3 simulated seconds between drops. The clock is paused so that moving the
    // boxes is not counted as stepping.
    if (++steps % kStepsPerDrop == 0) {
      state.PauseTiming();
      drop();
      state.ResumeTiming();
    }
    engine.Tick(kStep);
  }
  state.counters["bodies"] = count;
}
BENCHMARK(BM_WorldStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same world straight on Bullet.
void BM_RawBulletStep(benchmark::State& state) {
  // The world keeps pointers to these four helpers, so they are declared first and destroyed after
  // it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity({0.0f, -9.81f, 0.0f});
  // Bullet box shapes take half extents: this is the same 100 x 1 x 100 slab as in BM_WorldStep.
  btBoxShape groundShape({50.0f, 0.5f, 50.0f});
  btRigidBody ground(0.0f, nullptr, &groundShape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0.0f, -0.5f, 0.0f}));
  ground.setFriction(0.8f);
  world.addRigidBody(&ground);
  btBoxShape boxShape({0.5f, 0.5f, 0.5f});
  btVector3 inertia;
  boxShape.calculateLocalInertia(1.0f, inertia);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (int i = 0; i < count; ++i) {
    boxes.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia));
    boxes.back()->setFriction(0.8f);
    // The layer's body settings, so that both worlds do the same work: a body sleeps only
    // below 0.1 m/s and 0.1 rad/s (Bullet's defaults put boxes to sleep far sooner).
    boxes.back()->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(boxes.back().get());
  }
  auto drop = [&] {
    for (int i = 0; i < count; ++i) {
      btRigidBody& box = *boxes[static_cast<std::size_t>(i)];
      box.setCenterOfMassTransform(btTransform(DropTilt(i), DropPoint(i)));
      box.setLinearVelocity({0.0f, 0.0f, 0.0f});
      box.setAngularVelocity({0.0f, 0.0f, 0.0f});
      // Setting a pose or velocity does not wake a sleeping body, so without this a box at rest
      // could stay hanging at its drop point.
      box.activate(true);
    }
  };
  drop();
  // Zero substeps makes Bullet advance once by exactly the time passed, with no accumulator or
  // interpolation.
  world.stepSimulation(kStep, 0, kStep);
  int steps = 0;
  for (auto _ : state) {
    if (++steps % kStepsPerDrop == 0) {
      state.PauseTiming();
      drop();
      state.ResumeTiming();
    }
    world.stepSimulation(kStep, 0, kStep);
  }
  // The boxes are destroyed before the world, which must not be left holding pointers to them.
  for (auto& box : boxes) world.removeRigidBody(box.get());
  world.removeRigidBody(&ground);
  state.counters["bodies"] = count;
}
BENCHMARK(BM_RawBulletStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Cars driving in circles on the raycast vehicle, steps of our layer.
void BM_VehicleStep(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine;
  engine::Time::SetFixedDeltaTime(kStep);
  auto& ground = engine::GameObject::Create("Ground");
  ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground.AddComponent<engine::BoxCollider>().SetSize({1000.0f, 1.0f, 1000.0f});
  auto sedan = vehicle::VehicleTemplates::Create("Sedan");
  if (!sedan) {
    state.SkipWithError("no Sedan template");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& car = engine::Instantiate(*sedan);
    // Ten cars to a row, 40 units apart: car 49 starts at x = 160, z = -40.
    car.transform().localPosition = {static_cast<float>(i % 10) * 40.0f - 200.0f, 0.3f,
                                     static_cast<float>(i / 10) * 40.0f - 200.0f};
    auto& controller = *car.GetComponent<vehicle::VehicleController>();
    controller.input.throttle = 0.6f;
    controller.input.steering = 0.5f;
  }
  // 100 untimed steps let the cars land and pick up speed before measuring.
  engine.RunSeconds(2.0, kStep);
  for (auto _ : state) engine.Tick(kStep);
  state.counters["vehicles"] = count;
}
BENCHMARK(BM_VehicleStep)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
