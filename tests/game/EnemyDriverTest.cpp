/*
 * Runs enemy cars through real physics frames and judges them by what shows from outside: distance
 * to the target, input given to the car, shots counted, manoeuvre taken and text logged. The
 * shared fixture makes a bullet and a sedan template and a ground box for each test; a test then
 * adds walls, builds the navigation mesh from the collected geometry, spawns cars and steps
 * frames. That order matters, because a wall added after the build stops the car but is absent
 * from its paths. Parameterised suites push tables of cases through the same steps, and one suite
 * reads driver profiles from JSON without spawning a car.
 */
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "packages/ai/DriverProfile.h"
#include "packages/ai/EnemyDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/DamageReceiver.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "support/EngineFixture.h"

using namespace engine;
using ai::DriverProfile;
using ai::EnemyDriver;
using vehicle::VehicleController;
using weapons::WeaponLauncher;

namespace {

// Counts the hits a car takes.
class HitCounter : public Component, public weapons::DamageReceiver {
 public:
  // Counts calls and ignores the record, so a weak hit weighs as much as a strong one.
  int hits = 0;
  void ApplyDamage(const weapons::DamageRecord&) override { ++hits; }
};

// Handles to one spawned enemy. The raw pointers own nothing and must not be used once the fixture
// is torn down; the shot counter is shared with the listener that SpawnEnemy registers on the gun.
struct Enemy {
  VehicleController* car;
  EnemyDriver* driver;
  WeaponLauncher* gun;
  std::shared_ptr<int> shots;
};

// A flat 200 x 200 arena with real physics; walls go into the physics world and, unless told
// otherwise, into the navigation mesh as well.
class EnemyDriverTest : public EngineTest {
 protected:
  // The engine must be up before templates and objects are created. Resetting the arena here
  // matters too, since AccuracyTest calls SetUp again on the same fixture and would otherwise pile
  // up geometry.
  void SetUp() override {
    EngineTest::SetUp();
    bullet = weapons::Bullet::CreateTemplate();
    sedan = vehicle::VehicleTemplates::Create("Sedan");
    ASSERT_NE(sedan, nullptr);
    auto& ground = GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the quad given
    // to the mesh.
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    arena = NavMeshGeometry{};
    arena.AddGroundQuad({0.0f, 0.0f, 0.0f}, {200.0f, 200.0f});
  }
  // Templates go before the engine does. The resets leave null pointers behind, so this can run
  // more than once on one fixture, as AccuracyTest requires.
  void TearDown() override {
    bullet.reset();
    sedan.reset();
    EngineTest::TearDown();
  }

  // The size is the full extent, not half of it: a wall 3 high needs its centre at y = 1.5 to
  // stand on the ground. The arena only collects the obstacle; it reaches the mesh at the next
  // BuildNavMesh.
  void AddWall(glm::vec3 center, glm::vec3 size, bool onNavMesh = true) {
    auto& wall = GameObject::Create("Wall");
    wall.transform().localPosition = center;
    wall.AddComponent<BoxCollider>().SetSize(size);
    if (onNavMesh) arena.AddBoxObstacle(center, size);
  }

  // A failed assertion leaves only this helper, so the test is marked as failed but its body runs
  // on.
  void BuildNavMesh() { ASSERT_TRUE(NavMesh::Build(arena)); }

  // Copies the sedan template as it is at that moment, so components added to the template earlier
  // turn up in the new car. The car starts 0.3 above the given point and settles onto its wheels.
  GameObject& SpawnCar(const std::string& name, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
    auto& car = Instantiate(*sedan);
    car.name = name;
    car.transform().localPosition = at + glm::vec3(0.0f, 0.3f, 0.0f);
    car.transform().SetEulerAngles(euler);
    return car;
  }

  // A parked car tagged "Player" that counts the hits it takes.
  GameObject& SpawnPlayer(glm::vec3 at) {
    // Tests that never assign a target rely on this tag being there for the driver to find its
    // player.
    auto& player = SpawnCar("Player", at);
    player.tag = "Player";
    player.AddComponent<HitCounter>();
    return player;
  }

  // An enemy car facing +z (unless turned) with a roof gun of endless ammunition.
  Enemy SpawnEnemy(glm::vec3 at, DriverProfile profile, glm::vec3 euler = glm::vec3(0.0f)) {
    auto& car = SpawnCar("Enemy", at, euler);
    car.tag = "Enemy";
    auto& arms = GameObject::Create("Weapons", &car);
    auto& gunObject = GameObject::Create("Gun", &arms);
    gunObject.transform().localPosition = {0.0f, 1.4f, 0.0f};
    auto& gun = gunObject.AddComponent<WeaponLauncher>();
    gun.projectile = bullet.get();
    gun.clipSize = 0;
    gun.shotsLeft = 100000;
    gun.range = 100.0f;
    arms.AddComponent<weapons::WeaponController>();
    // The listener captures the pointer by value, so the counter stays valid for as long as either
    // the gun or the returned Enemy holds it.
    auto shots = std::make_shared<int>(0);
    gun.onShot.AddListener([shots] { ++*shots; });
    auto& driver = car.AddComponent<EnemyDriver>();
    // AddComponent comes first, so the driver exists with a default profile until this assignment;
    // range checks on the profile therefore have to happen in the driver, not only when a template
    // is read.
    driver.profile = profile;
    return {car.GetComponent<VehicleController>(), &driver, &gun, shots};
  }

  // Height is left out, so a bouncing or tipped car does not seem farther away: offsets of 3 in x,
  // 5 in y and 4 in z give 5.
  static float FlatDistance(const GameObject& a, const GameObject& b) {
    const glm::vec3 d = a.transform().position() - b.transform().position();
    return std::hypot(d.x, d.z);
  }

  // The closest the two came within `seconds`.
  float ClosestApproach(const GameObject& a, const GameObject& b, double seconds) {
    float closest = FlatDistance(a, b);
    // Sixty frames make a second, so 12.0 s gives 720 samples. Sampling after each frame catches a
    // car that comes close and leaves again, which a check at the end would miss.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      Frames(1);
      closest = std::min(closest, FlatDistance(a, b));
    }
    return closest;
  }

  // Guns hold a raw pointer to this template, so it has to stay alive for as long as they can
  // fire.
  std::unique_ptr<GameObject> bullet;
  std::unique_ptr<GameObject> sedan;
  NavMeshGeometry arena;
};

// One layout: the wall is centred on the origin and runs along x, so a width of 40 reaches from
// -20 to 20. The yaw is in degrees, and 0 faces +z.
struct DetourCase {
  const char* name;
  float wallWidth;
  glm::vec3 enemyAt;
  float enemyYaw;
  glm::vec3 playerAt;
};

class DetourTest : public EnemyDriverTest, public ::testing::WithParamInterface<DetourCase> {};

// Proves first that the layout really calls for a detour, with the wall in the line of sight and a
// path that bends, and only then lets the enemy drive. Without that first half, a misplaced wall
// would let the test pass on a straight run.
TEST_P(DetourTest, ReachesAStationaryPlayerAroundAWall) {
  const DetourCase& c = GetParam();
  AddWall({0.0f, 1.5f, 0.0f}, {c.wallWidth, 3.0f, 1.0f});
  BuildNavMesh();
  auto& player = SpawnPlayer(c.playerAt);
  Enemy enemy = SpawnEnemy(c.enemyAt, {.aggression = 1.0f}, {0.0f, c.enemyYaw, 0.0f});
  // The driver needs a step before its target and path can be read.
  Frames(1);

  RaycastHit hit;
  // Both ends of the ray are raised by 1, which keeps it clear of the ground yet well below the
  // top of the 3 high wall.
  const glm::vec3 eye = enemy.car->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 toPlayer = player.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) - eye;
  // This has to be fatal, because the next line uses the collider, which is set only on a hit.
  ASSERT_TRUE(Physics::Raycast(eye, toPlayer, glm::length(toPlayer), hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  // Two points make a straight line, so a way round the wall needs at least three.
  EXPECT_GT(enemy.driver->path().size(), 2u);
  ASSERT_EQ(enemy.driver->target.get(), &player);

  // Arriving means getting close without having to back off the wall.
  float closest = FlatDistance(enemy.car->gameObject(), player);
  // The run ends at the first frame closer than 6 units, or after 900 frames, which is 15 s.
  int frames = 0;
  for (; frames < 15 * 60 && closest >= 6.0f; ++frames) {
    Frames(1);
    closest = std::min(closest, FlatDistance(enemy.car->gameObject(), player));
    ASSERT_FALSE(enemy.driver->isBackingOff()) << "after " << frames / 60.0f << " s";
  }
  EXPECT_LT(closest, 6.0f);
  // The driver logs this when it rights a car, so an arrival that needed such help does not count.
  EXPECT_FALSE(Log::CapturedContains("tipped over"));
}

// LongWay has 30 units of room on each side of the wall. Hairpin leaves 8 and 6 units to a wall
// reaching 15 to either side, so the turns are tight. FacingAway starts with the car's back to the
// wall and to its target.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DetourTest,
    ::testing::Values(DetourCase{"LongWay", 40.0f, {0.0f, 0.0f, -30.0f}, 0.0f, {0.0f, 0.0f, 30.0f}},
                      DetourCase{"Hairpin", 30.0f, {0.0f, 0.0f, -8.0f}, 0.0f, {0.0f, 0.0f, 6.0f}},
                      DetourCase{
                          "FacingAway", 30.0f, {5.0f, 0.0f, -10.0f}, 180.0f, {-5.0f, 0.0f, 12.0f}}),
    [](const auto& param) { return std::string(param.param.name); });

// The closest approach must fall in a half-open band: closestAtLeast itself passes, closestBelow
// does not.
struct ApproachCase {
  const char* name;
  ai::DriverRole role;
  bool armed;
  float closestAtLeast;
  float closestBelow;
};

class RoleApproachTest : public EnemyDriverTest,
                         public ::testing::WithParamInterface<ApproachCase> {};

// A parked player 50 m ahead: how close each role comes within 12 s.
TEST_P(RoleApproachTest, RoleDecidesHowCloseItComes) {
  const ApproachCase& c = GetParam();
  BuildNavMesh();
  auto& player = SpawnPlayer({0.0f, 0.0f, 25.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, -25.0f}, {.aggression = 0.3f, .role = c.role});
  // Switched before the first frame, so the driver never takes a step with the gun in the other
  // state.
  enemy.gun->gameObject().SetActive(c.armed);
  const float closest = ClosestApproach(enemy.car->gameObject(), player, 12.0);
  EXPECT_GE(closest, c.closestAtLeast);
  EXPECT_LT(closest, c.closestBelow);
}

// The gunner's band has two jobs: below 45 shows that it closed in from the starting 50, and at
// least 20 shows that it did not ram. A gunner whose gun is off has to meet the same bounds as a
// rammer.
INSTANTIATE_TEST_SUITE_P(
    Roles, RoleApproachTest,
    ::testing::Values(ApproachCase{"RammerRams", ai::DriverRole::Rammer, true, 0.0f, 6.0f},
                      ApproachCase{"GunnerKeepsItsDistance", ai::DriverRole::Gunner, true, 20.0f,
                                   45.0f},
                      ApproachCase{"UnarmedGunnerRams", ai::DriverRole::Gunner, false, 0.0f, 6.0f},
                      ApproachCase{"BossCharges", ai::DriverRole::Boss, true, 0.0f, 6.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// Once at its distance a gunner circles: it stays in its band, keeps moving, goes round the
// target and keeps shooting.
TEST_F(EnemyDriverTest, GunnerCirclesItsTargetAtItsFiringDistance) {
  BuildNavMesh();
  auto& player = SpawnPlayer({0.0f, 0.0f, 0.0f});
  Enemy enemy =
      SpawnEnemy({0.0f, 0.0f, -60.0f}, {.aggression = 0.5f, .role = ai::DriverRole::Gunner});
  const float distance = enemy.driver->FiringDistance();
  // Leaves time to come in from 60 units away; the measurements below start only after that, so
  // the approach does not widen the band.
  Seconds(8.0);
  EXPECT_EQ(enemy.driver->manoeuvre(), ai::Manoeuvre::Orbit);
  const int shotsBefore = *enemy.shots;
  const glm::vec3 start = enemy.car->transform().position();
  float nearest = 1e9f;
  float farthest = 0.0f;
  float slowFor = 0.0f;
  float longestSlow = 0.0f;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    Frames(1);
    const float now = FlatDistance(enemy.car->gameObject(), player);
    nearest = std::min(nearest, now);
    farthest = std::max(farthest, now);
    // Adds up consecutive slow frames and drops to zero at the first fast one. Thirty slow frames
    // in a row give 0.5 s, while two spells of 0.5 s with a fast frame between them still give a
    // longest of 0.5 s.
    slowFor = std::abs(enemy.car->forwardSpeed()) < 2.0f ? slowFor + 1.0f / 60.0f : 0.0f;
    longestSlow = std::max(longestSlow, slowFor);
  }
  EXPECT_GT(nearest, distance - 12.0f);
  EXPECT_LT(farthest, distance + 12.0f);
  EXPECT_LT(longestSlow, 1.0f) << "it never idles";
  const glm::vec3 end = enemy.car->transform().position();
  // The player is parked at the origin, so the car's own x and z serve as its bearing. From (0,
  // -40) to (40, 0) the dot product is 0 and the angle 90 degrees. Acos yields 0 to 180, so
  // circling left or right counts alike.
  const float turned = glm::degrees(std::acos(glm::dot(glm::normalize(glm::vec2(start.x, start.z)),
                                                       glm::normalize(glm::vec2(end.x, end.z)))));
  EXPECT_GT(turned, 45.0f) << "it went round the target";
  EXPECT_GT(*enemy.shots, shotsBefore);
}

// A wall hides the player from a gunner at its distance: it does not circle blind for long,
// it flanks to a point the wall does not hide and shoots from there.
TEST_F(EnemyDriverTest, GunnerWithoutAShotFlanksRoundCover) {
  // The wall reaches 35 units to either side and stands 19 units in front of the gunner, so a
  // small sidestep does not open a line of fire.
  AddWall({0.0f, 2.0f, -12.0f}, {70.0f, 4.0f, 2.0f});
  BuildNavMesh();
  auto& player = SpawnPlayer({0.0f, 0.0f, 0.0f});
  Enemy enemy =
      SpawnEnemy({0.0f, 0.0f, -31.0f}, {.aggression = 0.5f, .role = ai::DriverRole::Gunner});
  enemy.driver->target = &player;
  bool flanked = false;
  // Stops as soon as a reposition has been seen and a shot has been fired; otherwise it gives up
  // after 900 frames.
  for (int frame = 0; frame < 15 * 60 && !(flanked && *enemy.shots > 0); ++frame) {
    Frames(1);
    flanked = flanked || enemy.driver->manoeuvre() == ai::Manoeuvre::Reposition;
  }
  EXPECT_TRUE(flanked);
  EXPECT_GT(*enemy.shots, 0);
}

// A boss charges, swings out past its target after the hit, and charges again.
TEST_F(EnemyDriverTest, BossChargesWheelsAwayAndChargesAgain) {
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 20.0f});
  Enemy boss = SpawnEnemy({0.0f, 0.0f, -20.0f}, {.aggression = 0.8f, .role = ai::DriverRole::Boss});
  // Holds changes only, not frames: Charge, Charge, WheelAway is stored as two entries. Starting
  // with the current manoeuvre means that back() always has something to return.
  std::vector<ai::Manoeuvre> seen{boss.driver->manoeuvre()};
  bool boosted = false;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Frames(1);
    if (boss.driver->manoeuvre() != seen.back()) seen.push_back(boss.driver->manoeuvre());
    boosted = boosted || (boss.driver->isRamming() && boss.car->input.boost);
  }
  // The profile is set after the driver started: it takes up its role on the next step.
  const auto charge = std::find(seen.begin(), seen.end(), ai::Manoeuvre::Charge);
  // Guards the two indexed reads below. If no Charge was seen, find returns the end, the
  // difference is 0 and the test stops here.
  ASSERT_GE(seen.end() - charge, 3) << "charge, wheel away, charge";
  EXPECT_EQ(charge[1], ai::Manoeuvre::WheelAway);
  EXPECT_EQ(charge[2], ai::Manoeuvre::Charge);
  EXPECT_TRUE(boosted);
  EXPECT_GT(*boss.shots, 0);
}

// The player sits on an island the mesh cannot reach: the rammer does not wait at the shore
// or push at it, it moves on to try another side.
TEST_F(EnemyDriverTest, WithoutHeadwayItRepositionsInsteadOfIdling) {
  // Throws away the full quad from SetUp and leaves a gap in the mesh from z = 20 to 40. The
  // physical ground still runs across it, so only the wall inside the gap keeps a car from driving
  // over.
  arena = NavMeshGeometry{};
  arena.AddGroundQuad({0.0f, 0.0f, -40.0f}, {200.0f, 120.0f});  // z from -100 to 20
  arena.AddGroundQuad({0.0f, 0.0f, 60.0f}, {200.0f, 40.0f});    // z from 40 to 80
  BuildNavMesh();
  auto& player = SpawnPlayer({0.0f, 0.0f, 60.0f});
  // Kept out of the mesh geometry as well as added after the build. It spans the whole width of
  // the arena, and its near face is at z = 29.5, which is why the last check uses 29.
  AddWall({0.0f, 1.5f, 30.0f}, {200.0f, 3.0f, 1.0f}, false);
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, -30.0f}, {.aggression = 0.3f});
  bool repositioned = false;
  float stillFor = 0.0f;
  float longestStill = 0.0f;
  for (int frame = 0; frame < 20 * 60; ++frame) {
    Frames(1);
    repositioned = repositioned || enemy.driver->manoeuvre() == ai::Manoeuvre::Reposition;
    // The same running count as for the circling gunner, with 1 as the limit: stopping is allowed,
    // but not for 3 s on end.
    stillFor = std::abs(enemy.car->forwardSpeed()) < 1.0f ? stillFor + 1.0f / 60.0f : 0.0f;
    longestStill = std::max(longestStill, stillFor);
  }
  EXPECT_TRUE(repositioned);
  EXPECT_LT(longestStill, 3.0f);
  EXPECT_LT(enemy.car->transform().position().z, 29.0f) << "never through the wall";
  (void)player;
}

// Both cars start at mirrored positions, equally far from the player, so aggression is what sets
// them apart. The test fixes only that 0.9 is enough for boost and 0.4 is not, not where the limit
// lies.
TEST_F(EnemyDriverTest, BoostsOnlyWhenAggressiveEnoughWhileRamming) {
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 20.0f});
  Enemy fierce = SpawnEnemy({-8.0f, 0.0f, 0.0f}, {.aggression = 0.9f});
  Enemy calm = SpawnEnemy({8.0f, 0.0f, 0.0f}, {.aggression = 0.4f});
  bool fierceBoosted = false;
  bool calmBoosted = false;
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    fierceBoosted = fierceBoosted || (fierce.driver->isRamming() && fierce.car->input.boost);
    // Stricter than the line above: the calm car may not boost at all, whether it is ramming or
    // not.
    calmBoosted = calmBoosted || calm.car->input.boost;
  }
  EXPECT_TRUE(fierceBoosted);
  EXPECT_FALSE(calmBoosted);
}

struct FireCase {
  const char* name;
  float distance;
  float range;
  bool wallBetween;
  bool launcherActive;
  bool fires;
};

class EnemyFiringTest : public EnemyDriverTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(EnemyFiringTest, FiresOnlyWithTheTargetInRangeAndInSight) {
  const FireCase& c = GetParam();
  // Halfway to the target, so at z = 15 for a distance of 30; at 4 high it covers the gun, which
  // sits 1.4 above its car.
  if (c.wallBetween) AddWall({0.0f, 2.0f, c.distance / 2.0f}, {16.0f, 4.0f, 1.0f});
  BuildNavMesh();
  // Not tagged: the driver hunts the target it is given.
  auto& mark = SpawnCar("Mark", {0.0f, 0.0f, c.distance});
  // Full accuracy goes with a short reaction time, so a silent gun after 1.5 s is down to the case
  // and not to the driver still waiting.
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {.aggression = 0.0f, .accuracy = 1.0f});
  enemy.driver->target = &mark;
  enemy.gun->range = c.range;
  enemy.gun->gameObject().SetActive(c.launcherActive);
  Seconds(1.5);
  if (c.fires)
    EXPECT_GT(*enemy.shots, 0);
  else
    EXPECT_EQ(*enemy.shots, 0);
}

// The first case is the baseline, and each of the others removes one condition for firing. In
// OutOfRange the car would have to cover 40 units within the 1.5 s to bring the target into its
// range of 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyFiringTest,
    ::testing::Values(FireCase{"InRangeAndClear", 30.0f, 100.0f, false, true, true},
                      FireCase{"OutOfRange", 60.0f, 20.0f, false, true, false},
                      FireCase{"WallInBetween", 30.0f, 100.0f, true, true, false},
                      FireCase{"LauncherSwitchedOff", 30.0f, 100.0f, false, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Accuracy also sets the delay before the first shot. Both enemies hunt the same mark from
// mirrored places; after 0.5 s only the accurate one has fired, and by 1.5 s the other has joined
// in.
TEST_F(EnemyDriverTest, WaitsItsReactionTimeBeforeTheFirstShot) {
  BuildNavMesh();
  auto& mark = SpawnCar("Mark", {0.0f, 0.0f, 30.0f});
  Enemy slow = SpawnEnemy({-6.0f, 0.0f, 0.0f}, {.aggression = 0.0f, .accuracy = 0.0f});
  Enemy quick = SpawnEnemy({6.0f, 0.0f, 0.0f}, {.aggression = 0.0f, .accuracy = 1.0f});
  slow.driver->target = quick.driver->target = &mark;
  Seconds(0.5);
  EXPECT_GT(*quick.shots, 0);
  EXPECT_EQ(*slow.shots, 0);
  Seconds(1.0);
  EXPECT_GT(*slow.shots, 0);
}

TEST_F(EnemyDriverTest, BacksOffAWallItIsStuckOnAndTriesAgain) {
  // The mesh does not know the wall, so the path runs straight into it.
  AddWall({0.0f, 1.5f, 3.5f}, {20.0f, 3.0f, 1.0f}, false);
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 30.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {.aggression = 1.0f});
  // Reads the position anew at each call, so it can be compared with the value saved at the wall.
  const auto z = [&] { return enemy.car->transform().position().z; };

  int frames = 0;
  // Until it backs off, the driver may push or coast but not reverse. The limit of 240 frames ends
  // the loop if it never gives up, and the assertion after it then fails.
  while (!enemy.driver->isBackingOff() && frames < 240) {
    EXPECT_GE(enemy.car->input.throttle, 0.0f);
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(enemy.driver->isBackingOff());
  // 110 frames are 1.83 s, which leaves a little slack below the full two seconds.
  EXPECT_GE(frames, 110);  // about two seconds of pushing first
  const float againstWall = z();
  // Half a second into the retreat: full reverse, the wheel at full lock to either side, and more
  // than 0.5 units gained from the wall.
  Frames(30);
  EXPECT_TRUE(enemy.driver->isBackingOff());
  EXPECT_EQ(enemy.car->input.throttle, -1.0f);
  EXPECT_EQ(std::abs(enemy.car->input.steering), 1.0f);
  EXPECT_LT(z(), againstWall - 0.5f);
  // By now 70 frames, about 1.2 s, have passed since the retreat was noticed, so it must be over
  // and the car driving forward again.
  Frames(40);
  EXPECT_FALSE(enemy.driver->isBackingOff());
  EXPECT_GT(enemy.car->input.throttle, 0.0f);
}

struct TipCase {
  const char* name;
  float roll;
};

class TippedOverTest : public EnemyDriverTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TippedOverTest, IsSetUprightAfterTwoSeconds) {
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 40.0f});
  // The extra 1.5 of height gives a car that is on its side or roof room to drop without starting
  // inside the ground.
  Enemy enemy = SpawnEnemy({0.0f, 1.5f, 0.0f}, {}, {0.0f, 30.0f, GetParam().roll});
  const Transform& pose = enemy.car->transform();
  Seconds(1.5);
  // The y of the up vector is the cosine of the tilt: 1 upright, 0 on its side, -1 on its roof.
  // Below 0.25 means tilted by more than about 75 degrees; the 0.95 further down allows about 18.
  EXPECT_LT(pose.up().y, 0.25f);
  EXPECT_FALSE(Log::CapturedContains("tipped over"));
  // Brings the total to 2.5 s, past the two seconds the driver waits. The check at 1.5 s shows
  // that it did not act early.
  Seconds(1.0);
  EXPECT_TRUE(Log::CapturedContains("EnemyDriver: 'Enemy' was tipped over; set it upright"));
  Seconds(2.0);
  EXPECT_GT(pose.up().y, 0.95f);
  // Together with the upright check, this shows that the car has come to rest on the ground and
  // was not left in the air.
  EXPECT_LT(pose.position().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Poses, TippedOverTest,
                         ::testing::Values(TipCase{"OnItsRoof", 180.0f},
                                           TipCase{"OnItsSide", 90.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Shots fired and hits landed in 6 s by a timid enemy (it stops 20 units short) on a player
// 35 units away.
struct Score {
  int shots;
  int hits;
};

class AccuracyTest : public EnemyDriverTest {
 protected:
  Score Run(float accuracy) {
    // A fresh engine per run, so both runs start from the same world and seed.
    TearDown();
    SetUp();
    // Seeded after the engine is up and before anything is spawned, so each run draws its random
    // numbers from the same starting point.
    Random::InitState(1234);
    BuildNavMesh();
    auto& player = SpawnPlayer({0.0f, 0.0f, 35.0f});
    Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {.aggression = 0.0f, .accuracy = accuracy});
    Seconds(6.0);
    // Returned as plain numbers, because the next Run destroys the gun and the player they are
    // read from.
    return {*enemy.shots, player.GetComponent<HitCounter>()->hits};
  }
};

TEST_F(AccuracyTest, HigherAccuracyHitsMoreOftenOverTheSameRun) {
  const Score sharp = Run(1.0f);
  const Score sloppy = Run(0.0f);
  // More than 20 shots make the shares below meaningful and rule out a division by zero.
  ASSERT_GT(sharp.shots, 20);
  ASSERT_GT(sloppy.shots, 20);
  EXPECT_GT(sharp.hits, sloppy.hits);
  const float sharpShare = static_cast<float>(sharp.hits) / static_cast<float>(sharp.shots);
  const float sloppyShare = static_cast<float>(sloppy.hits) / static_cast<float>(sloppy.shots);
  EXPECT_GT(sharpShare, 0.9f);
  EXPECT_LT(sloppyShare, 0.6f);
  EXPECT_GT(sharpShare, sloppyShare + 0.3f);
}

// Works only because Run rebuilds the world and seeds it again. State that outlived the teardown,
// or a random source other than the seeded one, could make the two counts drift apart.
TEST_F(AccuracyTest, TheSameSeedReplaysTheSameRun) {
  const Score first = Run(0.3f);
  const Score second = Run(0.3f);
  EXPECT_EQ(first.shots, second.shots);
  EXPECT_EQ(first.hits, second.hits);
}

struct ProfileCase {
  const char* name;
  const char* entry;
  float aggression;
  float accuracy;
  const char* warning;  // empty: none expected
  // Also the role expected when the entry names none or a faulty one, so most cases leave it out.
  ai::DriverRole role = ai::DriverRole::Rammer;
};

// Builds on the bare engine fixture, since parsing needs the captured log but no arena or cars.
class DriverProfileTest : public EngineTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(DriverProfileTest, ReadsTheDriverOfATemplateEntry) {
  const ProfileCase& c = GetParam();
  const DriverProfile profile =
      DriverProfile::FromTemplate(nlohmann::json::parse(c.entry), "Brute");
  EXPECT_FLOAT_EQ(profile.aggression, c.aggression);
  EXPECT_FLOAT_EQ(profile.accuracy, c.accuracy);
  EXPECT_EQ(profile.role, c.role);
  // Tests the first character, which is the terminator in an empty string. In that case the whole
  // log has to be empty; otherwise the text only needs to appear somewhere in it.
  if (*c.warning)
    EXPECT_TRUE(Log::CapturedContains(c.warning)) << c.warning;
  else
    EXPECT_TRUE(Log::Captured().empty());
}

// Numbers out of range are clamped, 1.7 to 1 and -2 to 0, while a value of the wrong type falls
// back to the default 0.5. Fields are judged one by one: in NotANumber the bad accuracy does not
// cost the valid aggression of 0.9.
INSTANTIATE_TEST_SUITE_P(
    Entries, DriverProfileTest,
    ::testing::Values(
        ProfileCase{"Both", R"({"name": "Brute", "driver": {"aggression": 0.8, "accuracy": 0.3}})",
                    0.8f, 0.3f, ""},
        ProfileCase{"NoDriver", R"({"name": "Brute"})", 0.5f, 0.5f, ""},
        ProfileCase{"Gunner", R"({"driver": {"role": "gunner"}})", 0.5f, 0.5f, "",
                    ai::DriverRole::Gunner},
        ProfileCase{"Boss", R"({"driver": {"role": "boss", "aggression": 0.9}})", 0.9f, 0.5f, "",
                    ai::DriverRole::Boss},
        ProfileCase{"UnknownRole", R"({"driver": {"role": "sniper"}})", 0.5f, 0.5f,
                    "\"role\" must be \"rammer\", \"gunner\" or \"boss\", not sniper"},
        ProfileCase{"RoleNotAString", R"({"driver": {"role": 2}})", 0.5f, 0.5f, "not 2"},
        ProfileCase{"OneField", R"({"driver": {"accuracy": 1}})", 0.5f, 1.0f, ""},
        ProfileCase{"TooHigh", R"({"driver": {"aggression": 1.7}})", 1.0f, 0.5f,
                    "DriverProfile of 'Brute': \"aggression\" must lie in 0..1"},
        ProfileCase{"Negative", R"({"driver": {"accuracy": -2}})", 0.5f, 0.0f,
                    "\"accuracy\" must lie in 0..1"},
        ProfileCase{"NotANumber", R"({"driver": {"accuracy": "high", "aggression": 0.9}})", 0.9f,
                    0.5f, "\"accuracy\" is not a number"},
        ProfileCase{"DriverNotAnObject", R"({"driver": 3})", 0.5f, 0.5f,
                    "\"driver\" is not an object"},
        ProfileCase{"EntryNotAnObject", R"([1, 2])", 0.5f, 0.5f, "is not an object"}),
    [](const auto& param) { return std::string(param.param.name); });

// BuildNavMesh is left out on purpose here. With nothing in the way, steering straight has to
// bring the car from 40 units to under 6 within 10 s.
TEST_F(EnemyDriverTest, WithoutANavMeshItDrivesStraightAtTheTargetAndSaysSo) {
  auto& player = SpawnPlayer({0.0f, 0.0f, 30.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, -10.0f}, {.aggression = 1.0f});
  EXPECT_LT(ClosestApproach(enemy.car->gameObject(), player, 10.0), 6.0f);
  EXPECT_TRUE(Log::CapturedContains("finds no navigation path to its target"));
}

TEST_F(EnemyDriverTest, CountsItsPathRequestsAndTheOnesThatFoundNoPath) {
  auto& player = SpawnPlayer({0.0f, 0.0f, 30.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, -10.0f}, {.aggression = 0.0f});
  Frames(60);
  const ai::PathQueries withoutMesh = ai::EnemyDriver::PathQueryCounts();
  EXPECT_GE(withoutMesh.requests, 2);
  // Compares totals, not differences, so it holds only while no request from before this point has
  // found a path.
  EXPECT_EQ(withoutMesh.failures, withoutMesh.requests);

  // The mesh appears while the driver is already running. The same driver has to pick it up: at
  // least two more requests, and not one more failure.
  BuildNavMesh();
  Frames(60);
  const ai::PathQueries withMesh = ai::EnemyDriver::PathQueryCounts();
  EXPECT_GE(withMesh.requests, withoutMesh.requests + 2);
  EXPECT_EQ(withMesh.failures, withoutMesh.failures);
  EXPECT_EQ(enemy.driver->target.get(), &player);
}

struct FastTargetCase {
  const char* name;
  float height;          // of the target over the ground
  bool pathsFound;       // too high for any jump: no path
  int mostPlansASecond;  // the clock's 2, or the shortest gap's 4, and the first plan
};

class FastTargetTest : public EnemyDriverTest,
                       public ::testing::WithParamInterface<FastTargetCase> {};

// A target moving a metre a frame would be planned for every third frame: the driver asks no
// more often than its shortest gap allows, and after a failed plan only on the clock.
TEST_P(FastTargetTest, IsPlannedForAFewTimesASecondNotEveryFewFrames) {
  const FastTargetCase& c = GetParam();
  BuildNavMesh();
  auto& mark = GameObject::Create("Mark");
  // The mark moves 1 unit a frame for 120 frames, from x = -60 to 60, and so stays above the 200
  // wide ground all the way.
  mark.transform().localPosition = {-60.0f, c.height, 40.0f};
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {});
  enemy.driver->target = &mark;
  Frames(1);
  const ai::PathQueries before = ai::EnemyDriver::PathQueryCounts();
  for (int frame = 0; frame < 120; ++frame) {
    mark.transform().localPosition = mark.transform().localPosition + glm::vec3(1.0f, 0.0f, 0.0f);
    Frames(1);
  }
  const ai::PathQueries after = ai::EnemyDriver::PathQueryCounts();
  // The 120 frames are 2 s, so a limit of 4 a second allows 9 requests and a limit of 2 allows 5.
  // The lower bound of 3 catches a driver that plans once and then stops.
  EXPECT_LE(after.requests - before.requests, 2 * c.mostPlansASecond + 1);
  EXPECT_GE(after.requests - before.requests, 3);
  // Compares two truth values: failures must stay the same where paths are found, and must rise
  // where they are not.
  EXPECT_EQ(after.failures == before.failures, c.pathsFound);
}

INSTANTIATE_TEST_SUITE_P(Targets, FastTargetTest,
                         ::testing::Values(FastTargetCase{"OnTheGround", 0.0f, true, 4},
                                           FastTargetCase{"HighInTheAir", 30.0f, false, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EnemyDriverTest, AnEnemyTemplateCarriesItsDriverIntoEveryCopy) {
  const auto entry =
      nlohmann::json::parse(R"({"name": "Brute", "driver": {"aggression": 0.9, "accuracy": 0.2}})");
  BuildNavMesh();
  auto& player = SpawnPlayer({0.0f, 0.0f, 30.0f});
  // Changes the template itself, so every car spawned after this line carries a driver. That is
  // why the player is spawned before it; otherwise the player's car would drive too.
  sedan->AddComponent<EnemyDriver>().profile = DriverProfile::FromTemplate(entry, "Brute");
  auto& brute = SpawnCar("Brute", {0.0f, 0.0f, 0.0f});
  auto* driver = brute.GetComponent<EnemyDriver>();
  ASSERT_NE(driver, nullptr);
  EXPECT_FLOAT_EQ(driver->profile.aggression, 0.9f);
  EXPECT_FLOAT_EQ(driver->profile.accuracy, 0.2f);
  Seconds(1.0);
  EXPECT_EQ(driver->target.get(), &player);
  EXPECT_GT(brute.GetComponent<VehicleController>()->input.throttle, 0.0f);
  EXPECT_GT(brute.transform().position().z, 0.5f);
}

// NaN compares false with everything, so it cannot be clamped like 3.0, which becomes 1.0; it is
// replaced by the default instead. The enemy must still fire afterwards.
TEST_F(EnemyDriverTest, AProfileOutOfRangeSetInCodeIsMadeSoundAndLogged) {
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 30.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {.aggression = std::nanf(""), .accuracy = 3.0f});
  Seconds(1.0);
  EXPECT_TRUE(Log::CapturedContains("EnemyDriver on 'Enemy': aggression and accuracy must lie"));
  EXPECT_FLOAT_EQ(enemy.driver->profile.aggression, DriverProfile{}.aggression);
  EXPECT_FLOAT_EQ(enemy.driver->profile.accuracy, 1.0f);
  EXPECT_GT(*enemy.shots, 0);
}

TEST_F(EnemyDriverTest, WithoutAVehicleItLogsOnceAndDoesNothing) {
  auto& box = GameObject::Create("Crate");
  box.AddComponent<EnemyDriver>();
  Seconds(1.0);
  EXPECT_TRUE(Log::CapturedContains("EnemyDriver on 'Crate' has no VehicleController"));
  int lines = 0;
  // The driver gets about sixty frames to complain in, so a message logged per step would show up
  // here as many lines.
  for (const LogLine& line : Log::Captured())
    lines += line.message.find("has no VehicleController") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(EnemyDriverTest, SwitchedOffItLeavesTheCarWithoutInput) {
  BuildNavMesh();
  SpawnPlayer({0.0f, 0.0f, 30.0f});
  Enemy enemy = SpawnEnemy({0.0f, 0.0f, 0.0f}, {.aggression = 1.0f});
  Seconds(2.0);
  ASSERT_GT(enemy.car->input.throttle, 0.0f);
  enemy.driver->SetEnabled(false);
  // Taken before another frame runs, so it is the speed at the moment of switching off. The input
  // has to be cleared, not just left alone, or the car would go on with its last throttle.
  const float speed = enemy.car->forwardSpeed();
  Seconds(2.0);
  EXPECT_EQ(enemy.car->input.throttle, 0.0f);
  EXPECT_FALSE(enemy.car->input.boost);
  EXPECT_LT(enemy.car->forwardSpeed(), speed);
}

}  // namespace
