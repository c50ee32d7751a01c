/*
 * Builds small scenes of game objects with colliders and rigid bodies, advances simulated time,
 * and compares poses, velocities, ray hits and contact events with expected values. The common
 * fixture supplies the ground slab and ready-made dynamic boxes; parameterised suites feed tables
 * of cases through one test body. A test usually creates its objects, runs seconds or frames, then
 * reads the results, while several query tests cast straight after creation. Objects are created
 * without naming an engine, so a scene belongs to whichever engine is current, and the determinism
 * test at the end relies on this when it swaps one engine for another.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using namespace engine;

namespace {

// A layer index, not a mask: queries take 1 << 8 to admit this layer alone, or its complement to
// leave it out.
constexpr int kGroundLayer = 8;

// Keeps enter events in the order they arrive, so the size of a list is the number of entries
// seen. The stored collider pointers are not owned and mean nothing once their collider is
// destroyed.
class ContactRecorder : public Component {
 public:
  std::vector<Collider*> triggers;
  std::vector<Collision> collisions;
  // Optional hook that runs inside contact dispatch, which lets a test change the world at that
  // moment.
  std::function<void(const Collision&)> onCollision;

 protected:
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision);
    // Calling an empty std::function throws, hence the test. The call comes last because the hook
    // may destroy this component's own object, and nothing here is touched afterwards.
    if (onCollision) onCollision(collision);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // A 40 x 40 slab whose top is at y = 0.
  GameObject& Ground() {
    auto& ground = GameObject::Create("Ground");
    ground.layer = kGroundLayer;
    // Half of the slab's height of 1 is 0.5, so a centre at -0.5 brings the top to 0. The slab
    // gets no Rigidbody, which is why hits on it report a null body.
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    return ground;
  }

  // Makes a dynamic body whose position is its centre. A box of height h therefore rests on the
  // ground at y = h / 2, which is where the 0.5 in many checks comes from.
  GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                  float mass = 1.0f) {
    auto& box = GameObject::Create(name);
    box.transform().localPosition = position;
    box.AddComponent<BoxCollider>().SetSize(size);
    box.AddComponent<Rigidbody>().SetMass(mass);
    return box;
  }

  // Dereferences the lookup unchecked, so the object must already have a Rigidbody.
  static Rigidbody& BodyOf(GameObject& object) { return *object.GetComponent<Rigidbody>(); }
};

// After 0.5 s the fall is about 0.5 * 9.81 * 0.25 = 1.23, so the centre is near 3.77, inside the 1
// to 4 window. The whole drop of 4.5 takes just under 1 s, which leaves the later 3 s ample time
// to settle.
TEST_F(PhysicsTest, DroppedBoxFallsThenRestsOnTheGround) {
  Ground();
  auto& box = Box("Box", {0.0f, 5.0f, 0.0f});
  Seconds(0.5);
  const float midFall = box.transform().position().y;
  EXPECT_LT(midFall, 4.0f);
  EXPECT_GT(midFall, 1.0f);
  Seconds(3.0);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(BodyOf(box).velocity()), 0.05f);
  // A dot product above 0.999 allows a tilt of roughly 2.5 degrees, so a box that came to rest on
  // another face or on an edge fails.
  EXPECT_GT(glm::dot(box.transform().up(), glm::vec3(0, 1, 0)), 0.999f);
}

struct FixedStepCase {
  float fixedDeltaTime;
};

class FixedStepTest : public PhysicsTest, public ::testing::WithParamInterface<FixedStepCase> {};

// Runs the same fall at several step lengths and checks it against the closed formula, so gravity
// must be scaled by the step and not applied per step or per frame.
TEST_P(FixedStepTest, FreeFallFollowsGravityAtEveryStepLength) {
  Time::SetFixedDeltaTime(GetParam().fixedDeltaTime);
  auto& ball = GameObject::Create("Ball");
  ball.transform().localPosition = {0.0f, 100.0f, 0.0f};
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().SetAngularDrag(0.0f);
  Seconds(1.0, 0.004f);
  // Only whole steps are simulated, so the clock is read back instead of taken as 1. With steps of
  // 0.016, for example, 62 of them make 0.992 and 63 make 1.008.
  const float t = Time::fixedTime();
  EXPECT_NEAR(t, 1.0f, GetParam().fixedDeltaTime);
  const float fallen = 100.0f - ball.transform().position().y;
  // Updating velocity before position overshoots the formula by half of g * step * t. At a step of
  // 0.02 and t = 1 that is about 0.098, half of the tolerance of 0.196.
  EXPECT_NEAR(fallen, 0.5f * 9.81f * t * t, 9.81f * GetParam().fixedDeltaTime * t);
  // Under constant acceleration the summed velocity does not depend on the step length, so the
  // tolerance here can be far tighter than for the distance.
  EXPECT_NEAR(BodyOf(ball).velocity().y, -9.81f * t, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(StepLengths, FixedStepTest,
                         ::testing::Values(FixedStepCase{0.004f}, FixedStepCase{0.016f},
                                           FixedStepCase{0.02f}),
                         [](const auto& test) {
                           // GoogleTest needs a distinct name of letters, digits and underscores
                           // for each case, so the step is scaled to milliseconds to lose its
                           // decimal point.
                           return TestName("Step", test.param.fixedDeltaTime * 1000, "ms");
                         });

// ---- raycasts ----

struct RayCase {
  const char* name;
  glm::vec3 origin;
  // Need not have unit length; distances are still measured in world units.
  glm::vec3 direction;
  float maxDistance;
  // Bit n admits layer n.
  int layerMask;
  bool includeTriggers;
  const char* expectedObject;  // null: no hit
  // Not read when no hit is expected.
  float expectedDistance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// The ray is cast without running a frame first, so colliders created or resized just before must
// already be visible to queries.
TEST_P(RaycastTest, FindsTheClosestColliderAlongTheRayOnly) {
  const RayCase& c = GetParam();
  Ground();
  // A trigger volume standing on the ground at x = 5, its top at y = 2.
  auto& zone = GameObject::Create("Zone");
  zone.transform().localPosition = {5.0f, 1.0f, 0.0f};
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({1.0f, 2.0f, 1.0f});
  trigger.SetIsTrigger(true);

  RaycastHit hit;
  const bool found =
      Physics::Raycast(c.origin, c.direction, c.maxDistance, hit, c.layerMask, c.includeTriggers);
  // Must stop the test on a mismatch: if a hit was expected but none found, hit.collider would be
  // dereferenced below without a result to back it.
  ASSERT_EQ(found, c.expectedObject != nullptr);
  if (!found) return;
  EXPECT_EQ(hit.collider->gameObject().name, c.expectedObject);
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  // The cases that hit all point straight down, so the drop in y equals the distance: from 3, a
  // hit at 3 lies at y = 0 and a hit at 1 lies on the zone's top at y = 2.
  EXPECT_NEAR(hit.point.y, c.origin.y - c.expectedDistance, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr int kAll = Physics::AllLayers;

// From y = 3 the ground is 3 away, so a reach of 2.5 misses it. The direction of length 5 must
// still report 3, not 3 / 5 = 0.6. At x = 5 the zone's top is 1 away, but it counts only when
// triggers are included; otherwise the ray goes on to the ground.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"GroundBelow", {0, 3, 0}, kDown, 10.0f, kAll, false, "Ground", 3.0f},
        RayCase{"UnnormalisedDirection", {0, 3, 0}, {0, -5, 0}, 10.0f, kAll, false, "Ground", 3.0f},
        RayCase{"TooShort", {0, 3, 0}, kDown, 2.5f, kAll, false, nullptr, 0.0f},
        RayCase{"AimedUp", {0, 3, 0}, {0, 1, 0}, 10.0f, kAll, false, nullptr, 0.0f},
        RayCase{"AimedSideways", {0, 3, 0}, {1, 0, 0}, 10.0f, kAll, false, nullptr, 0.0f},
        RayCase{"GroundLayerMaskedOut",
                {0, 3, 0},
                kDown,
                10.0f,
                ~(1 << kGroundLayer),
                false,
                nullptr,
                0.0f},
        RayCase{
            "OnlyGroundLayer", {0, 3, 0}, kDown, 10.0f, 1 << kGroundLayer, false, "Ground", 3.0f},
        RayCase{"TriggerSkipped", {5, 3, 0}, kDown, 10.0f, kAll, false, "Ground", 3.0f},
        RayCase{"TriggerIncluded", {5, 3, 0}, kDown, 10.0f, kAll, true, "Zone", 1.0f}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return param.param.name; });

// Uses error bounds of 1e-5 on a slab 400 wide and on a ramp turned by 30 degrees, so a cast whose
// error grows with the size of the shape, or a normal not turned with it, fails.
TEST_F(PhysicsTest, RaycastIsExactNearLargeAndTurnedShapes) {
  auto& ground = GameObject::Create("Ground");
  ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
  auto& ramp = GameObject::Create("Ramp");
  ramp.transform().localPosition = {50.0f, 0.0f, 0.0f};
  ramp.transform().SetEulerAngles({-30.0f, 0.0f, 0.0f});
  ramp.AddComponent<BoxCollider>().SetSize({10.0f, 0.2f, 10.0f});
  auto& ball = GameObject::Create("Ball");
  ball.transform().localPosition = {-50.0f, 2.0f, 0.0f};
  ball.AddComponent<SphereCollider>().SetRadius(1.0f);

  RaycastHit hit;
  // Starts only 0.05 above the slab and far from its edges, so the small distance has to survive
  // next to the large extents.
  ASSERT_TRUE(Physics::Raycast({3.0f, 0.05f, 7.0f}, kDown, 3.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &ground);
  EXPECT_NEAR(hit.distance, 0.05f, 1e-5f);
  EXPECT_LT(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 1e-5f);

  // The ramp is 0.2 thick and tilted 30 degrees, so at its centre its surface is at 0.1 / cos 30,
  // about 0.115. That is above the ground, so the ramp must be the closer hit.
  ASSERT_TRUE(Physics::Raycast({50.0f, 2.0f, 0.0f}, kDown, 5.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &ramp);
  EXPECT_LT(glm::distance(hit.normal, ramp.transform().up()), 1e-5f);

  // The ball of radius 1 is centred at z = 0, so a ray from z = -5 meets it at z = -1 after 4
  // units, with the normal facing back along the ray.
  ASSERT_TRUE(Physics::Raycast({-50.0f, 2.0f, -5.0f}, {0, 0, 1}, 10.0f, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_LT(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 1e-5f);

  // A ray from inside a collider does not hit that collider.
  ASSERT_TRUE(Physics::Raycast({-50.0f, 2.0f, 0.0f}, kDown, 5.0f, hit));
  // The ray begins at the ball's centre, 2 above the slab, and has a reach of 5, so the next thing
  // it can hit is the ground.
  EXPECT_EQ(&hit.collider->gameObject(), &ground);
}

// Wheels cast their rays against the objects gathered once round the car; every short ray in
// that box must find what a walk of the whole broadphase finds.
TEST_F(PhysicsTest, RaysAgainstTheObjectsInTheirBoxFindWhatTheFullWalkFinds) {
  Ground();
  auto& ramp = GameObject::Create("Ramp");
  ramp.transform().localPosition = {1.0f, 0.3f, 0.0f};
  ramp.transform().SetEulerAngles({-20.0f, 0.0f, 10.0f});
  ramp.AddComponent<BoxCollider>().SetSize({1.5f, 0.2f, 2.0f});
  auto& ball = GameObject::Create("Ball");
  ball.transform().localPosition = {-1.0f, 0.4f, 1.0f};
  ball.AddComponent<SphereCollider>().SetRadius(0.4f);
  Box("Crate", {0.0f, 0.5f, -1.5f});
  Box("Far", {15.0f, 0.5f, 15.0f});
  // Runs the engine for one fixed step before the world is asked directly, without going through
  // the Physics functions.
  Engine::Current().Tick(Time::fixedDeltaTime());

  // May be null if no world has been created, so it is checked before use.
  auto* world = detail::PhysicsWorld::Existing();
  ASSERT_NE(world, nullptr);
  // Plain pointers into the world. The list holds good only while no object is added or removed,
  // so nothing ticks between gathering it and casting against it.
  std::vector<const btCollisionObject*> nearby;
  // The box must contain the whole of each ray. A ray of length 2.4 drifts about 0.24 in x and
  // 0.12 in z and drops about 2.39, so the ends stay within x = 2.74, z = 2.62 and y = -0.89, all
  // inside the limits. The box named Far lies outside.
  world->ObjectsInBox(btVector3(-3, -1, -3), btVector3(3, 2, 3), nearby);
  int hits = 0;
  // Steps of 0.25 are exact in binary floating point, so both loops reach 2.5 and the grid has 21
  // * 21 = 441 rays.
  for (float x = -2.5f; x <= 2.5f; x += 0.25f)
    for (float z = -2.5f; z <= 2.5f; z += 0.25f) {
      const glm::vec3 from{x, 1.5f, z};
      const glm::vec3 down{0.1f, -1.0f, 0.05f};
      RaycastHit full;
      RaycastHit listed;
      const bool struck = world->Raycast(from, down, 2.4f, full, kAll, false);
      // The same ray against the gathered list. The assert stops at the first disagreement, and
      // the streamed x and z tell which ray it was.
      ASSERT_EQ(world->Raycast(from, down, 2.4f, listed, kAll, false, nullptr, nearby), struck)
          << x << ", " << z;
      if (!struck) continue;
      ++hits;
      EXPECT_EQ(listed.collider, full.collider) << x << ", " << z;
      // Compared for exact equality: both paths should do the same arithmetic on the same object,
      // so even a rounding difference counts as a mismatch.
      EXPECT_EQ(listed.distance, full.distance) << x << ", " << z;
      EXPECT_EQ(listed.normal, full.normal) << x << ", " << z;
    }
  // Keeps the comparison from passing on misses alone. Each of the 441 rays starts at y = 1.5 and
  // is long enough to reach the ground.
  EXPECT_GT(hits, 400);
}

// A zero direction cannot be normalised, so the call must report no hit and write to the log
// instead of passing NaN on.
TEST_F(PhysicsTest, RaycastRefusesABadRayWithALogLine) {
  Ground();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, glm::vec3(0.0f), 10.0f, hit));
  EXPECT_TRUE(Log::CapturedContains("Physics.Raycast"));
}

// A collider on a child joins the body of its parent. A hit must therefore name the collider that
// was struck, while its rigidbody remains the car's.
TEST_F(PhysicsTest, RaycastReportsTheChildColliderOfACompoundBody) {
  auto& car = Box("Car", {0.0f, 1.0f, 0.0f}, {2.0f, 0.5f, 4.0f});
  // Kinematic, so gravity does not move the car during the frame that follows.
  BodyOf(car).SetIsKinematic(true);
  auto& roof = GameObject::Create("Roof", &car);
  roof.transform().localPosition = {0.0f, 1.0f, 0.0f};
  roof.AddComponent<BoxCollider>();
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, kDown, 10.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &roof);
  EXPECT_EQ(hit.rigidbody(), &BodyOf(car));
  // At x = 0.8 the ray is still over the car, whose half width is 1, but passes beside the roof
  // block, so the same body now yields the other collider.
  ASSERT_TRUE(Physics::Raycast({0.8f, 5, 0}, kDown, 10.0f, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &car);
}

struct ShapeCase {
  const char* name;
  // Receives a bare object at the origin and adds the collider under test, with any scale it
  // needs.
  std::function<void(GameObject&)> build;
  float probeX;
  float expectedTop;  // NaN: the probe misses
};

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Probes each shape from y = 10 straight down to y = -10 and takes the height of the hit as the
// shape's top, so size, centre, direction and scale are all judged by one number.
TEST_P(ShapeTest, ShapesHaveTheirSizeCentreDirectionAndScale) {
  auto& object = GameObject::Create("Shape");
  GetParam().build(object);
  RaycastHit hit;
  const bool found = Physics::Raycast({GetParam().probeX, 10.0f, 0.0f}, kDown, 20.0f, hit);
  // NaN compares unequal even to itself, so the marker for a miss can only be recognised with
  // isnan.
  if (std::isnan(GetParam().expectedTop)) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(&hit.collider->gameObject(), &object);
  EXPECT_NEAR(hit.point.y, GetParam().expectedTop, 0.02f);
}

// The height of 3 includes the round ends: the straight part is 3 - 2 * 0.5 = 2 long. Standing,
// the top is at 1.5. Lying along x, the capsule reaches from -1.5 to 1.5 with its top at 0.5, so a
// probe at 0.9 hits the straight part and one at 1.6 misses.
CapsuleCollider& Capsule(GameObject& object, CapsuleCollider::Direction direction) {
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(3.0f);
  capsule.SetDirection(direction);
  return capsule;
}

const float kMiss = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"ScaledBox",
                  [](GameObject& o) {
                    // Scale multiplies size: 2 * 2 = 4 tall, so the top is at 2.
                    o.transform().localScale = {1.0f, 2.0f, 1.0f};
                    o.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 1.0f});
                  },
                  0.0f, 2.0f},
        ShapeCase{"OffCentreSphere",
                  [](GameObject& o) {
                    // The centre offset of 1 plus the default radius of 0.5 puts the top at 1.5.
                    o.AddComponent<SphereCollider>().SetCenter({0, 1, 0});
                  },
                  0.0f, 1.5f},
        ShapeCase{"SphereTakesTheLargestScale",
                  [](GameObject& o) {
                    // A sphere cannot be stretched, so the largest of the three scales is used for
                    // its radius: 3 * 0.5 = 1.5.
                    o.transform().localScale = {1.0f, 3.0f, 1.0f};
                    o.AddComponent<SphereCollider>();
                  },
                  0.0f, 1.5f},
        ShapeCase{"StandingCapsule",
                  [](GameObject& o) { Capsule(o, CapsuleCollider::Direction::Y); }, 0.0f, 1.5f},
        ShapeCase{"LyingCapsule", [](GameObject& o) { Capsule(o, CapsuleCollider::Direction::X); },
                  0.9f, 0.5f},
        ShapeCase{"LyingCapsulePastItsEnd",
                  [](GameObject& o) { Capsule(o, CapsuleCollider::Direction::X); }, 1.6f, kMiss},
        ShapeCase{"ExactMesh",
                  [](GameObject& o) {
                    // Doubling the cube gives a half width of 1, so a probe at 0.9 hits only if
                    // the mesh is scaled too.
                    o.transform().localScale = glm::vec3(2.0f);
                    o.AddComponent<MeshCollider>().SetMesh("Cube");
                  },
                  0.9f, 1.0f},
        ShapeCase{"HullOfATriangleFan",
                  [](GameObject& o) {
                    auto& mesh = o.AddComponent<MeshCollider>();
                    // Four points and four triangles of three indices each. The last point is the
                    // peak at (0, 2, 0), directly under the probe, hence the expected top of 2.
                    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 2, 0}},
                                 {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
                    mesh.SetConvex(true);
                  },
                  0.0f, 2.0f},
        ShapeCase{"DisabledCollider",
                  [](GameObject& o) { o.AddComponent<BoxCollider>().SetEnabled(false); }, 0.0f,
                  kMiss}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return param.param.name; });

// ---- sphere casts against what stands still ----

struct SphereCastCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  int layerMask;
  const char* expectedObject;  // null: no hit
  float expectedDistance;
};

class SphereCastStaticTest : public PhysicsTest,
                             public ::testing::WithParamInterface<SphereCastCase> {};

// The sphere has radius 0.5 and the distance is how far its centre travels. Bodies and triggers in
// the way must be passed over, even though the crate and the zone both stand nearer than the wall.
TEST_P(SphereCastStaticTest, StopsAtTheFirstStaticColliderOnly) {
  const SphereCastCase& c = GetParam();
  Ground();
  // A wall 1 thick and 4 high at x = 5; before it a loose box and a trigger volume.
  auto& wall = GameObject::Create("Wall");
  wall.transform().localPosition = {5.0f, 2.0f, 0.0f};
  wall.AddComponent<BoxCollider>().SetSize({1.0f, 4.0f, 6.0f});
  // Spans x = 1.5 to 2.5 and reaches up to y = 1, so a sphere moving along y = 1 would strike it
  // if dynamic bodies counted.
  Box("Crate", {2.0f, 0.5f, 0.0f});
  auto& zone = GameObject::Create("Zone");
  zone.transform().localPosition = {3.2f, 1.0f, 0.0f};
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({1.0f, 2.0f, 1.0f});
  trigger.SetIsTrigger(true);
  Seconds(0.1);

  RaycastHit hit;
  const bool found =
      Physics::SphereCastStatic(c.origin, 0.5f, c.direction, c.maxDistance, hit, c.layerMask);
  ASSERT_EQ(found, c.expectedObject != nullptr);
  if (!found) return;
  EXPECT_EQ(hit.collider->gameObject().name, c.expectedObject);
  // Bullet rounds box edges by its collision margin (0.04).
  EXPECT_NEAR(hit.distance, c.expectedDistance, 0.05f);
}

// The wall's face is at x = 4.5, so the centre stops at 4.5 - 0.5 = 4, beyond a reach of 3.5. At y
// = 4.6 the sphere's bottom is at 4.1 and clears the top at 4. At y = 4.3 it is 0.3 above the
// edge, where its half width is sqrt(0.25 - 0.09) = 0.4, so it stops at 4.1. A cast that starts
// inside the wall does not report it.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SphereCastStaticTest,
    ::testing::Values(
        SphereCastCase{"WallPastABodyAndATrigger", {0, 1, 0}, {1, 0, 0}, 10.0f, kAll, "Wall", 4.0f},
        SphereCastCase{"GroundBelow", {-2, 3, 0}, kDown, 10.0f, kAll, "Ground", 2.5f},
        SphereCastCase{"TooShort", {0, 1, 0}, {1, 0, 0}, 3.5f, kAll, nullptr, 0.0f},
        SphereCastCase{"OverTheWallTop", {0, 4.6f, 0}, {1, 0, 0}, 10.0f, kAll, nullptr, 0.0f},
        SphereCastCase{"ClipsTheWallTop", {0, 4.3f, 0}, {1, 0, 0}, 10.0f, kAll, "Wall", 4.1f},
        SphereCastCase{
            "GroundLayerMaskedOut", {-2, 3, 0}, kDown, 10.0f, ~(1 << kGroundLayer), nullptr, 0.0f},
        SphereCastCase{"StartsInside", {5, 1, 0}, {-1, 0, 0}, 10.0f, kAll, nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<SphereCastCase>& param) { return param.param.name; });

// Covers both refusals: a sphere without a radius and a sweep without a direction.
TEST_F(PhysicsTest, SphereCastStaticRefusesABadSphereWithALogLine) {
  Ground();
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCastStatic({0, 3, 0}, 0.0f, kDown, 10.0f, hit));
  EXPECT_FALSE(Physics::SphereCastStatic({0, 3, 0}, 0.5f, glm::vec3(0.0f), 10.0f, hit));
  EXPECT_TRUE(Log::CapturedContains("Physics.SphereCastStatic"));
}

// The child's sphere belongs to the same body as Near yet must be listed as its own collider, and
// neither may appear twice. The ground is in reach too and is kept out by the mask.
TEST_F(PhysicsTest, OverlapSphereFindsEachColliderInReachOnce) {
  Ground();
  auto& near = Box("Near", {2.0f, 0.5f, 0.0f});
  // Its centre is 5.2 away, beyond the radius, but its near face is at 4.7, so reach must be
  // measured to the shape and not to the centre.
  Box("Edge", {0.0f, 0.5f, 5.2f});
  Box("Far", {10.0f, 0.5f, 0.0f});
  auto& child = GameObject::Create("Bumper", &near);
  child.transform().localPosition = {0.0f, 0.0f, 0.6f};
  child.AddComponent<SphereCollider>().SetRadius(0.2f);
  Seconds(0.5);

  auto found = Physics::OverlapSphere({0.0f, 0.5f, 0.0f}, 5.0f, ~(1 << kGroundLayer));
  std::vector<std::string> names;
  for (Collider* collider : found) names.push_back(collider->gameObject().name);
  // Sorted so that the test does not depend on the order in which the query returns its hits.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Bumper", "Edge", "Near"}));
  EXPECT_EQ(found.size(), 3u);
}

// ---- triggers and collisions ----

TEST_F(PhysicsTest, TriggerReportsOneEntryPerPassAndCountsReentry) {
  auto& zone = GameObject::Create("Zone");
  auto& volume = zone.AddComponent<BoxCollider>();
  volume.SetSize({2.0f, 2.0f, 2.0f});
  volume.SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactRecorder>();

  // The body's collider sits on a child, so the body's object hears of it separately.
  auto& mover = GameObject::Create("Mover");
  mover.transform().localPosition = {-5.0f, 0.0f, 0.0f};
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  auto& moverLog = mover.AddComponent<ContactRecorder>();
  auto& probe = GameObject::Create("Probe", &mover);
  auto& sphere = probe.AddComponent<SphereCollider>();
  sphere.SetRadius(0.25f);
  auto& probeLog = probe.AddComponent<ContactRecorder>();

  // At 4 units a second for 2.5 s the mover goes from x = -5 to about 5, through the zone between
  // -1 and 1. The overlap lasts for many steps but must give a single entry.
  body.SetVelocity({4.0f, 0.0f, 0.0f});
  Seconds(2.5);
  EXPECT_GT(mover.transform().position().x, 2.0f);
  // The zone is told of the sphere that entered, not of the body, while both the child and the
  // body's own object are told of the zone's volume.
  EXPECT_EQ(zoneLog.triggers, (std::vector<Collider*>{&sphere}));
  EXPECT_EQ(probeLog.triggers, (std::vector<Collider*>{&volume}));
  EXPECT_EQ(moverLog.triggers, (std::vector<Collider*>{&volume}));

  // Sends it back through the same zone. Having left, the pair must count as new, which brings
  // each list to two.
  body.SetVelocity({-4.0f, 0.0f, 0.0f});
  Seconds(2.5);
  EXPECT_LT(mover.transform().position().x, -2.0f);
  EXPECT_EQ(zoneLog.triggers.size(), 2u);
  EXPECT_EQ(probeLog.triggers.size(), 2u);
  EXPECT_EQ(moverLog.triggers.size(), 2u);
  EXPECT_TRUE(zoneLog.collisions.empty());
}

// Checks one landing from both sides: the two reports must name each other's collider and carry
// opposite velocities and normals.
TEST_F(PhysicsTest, CollisionEnterCarriesTheOtherSideAndTheImpactVelocity) {
  auto& ground = Ground();
  auto& groundLog = ground.AddComponent<ContactRecorder>();
  auto& box = Box("Box", {0.0f, 3.5f, 0.0f});  // its bottom falls 3 m
  auto& boxLog = box.AddComponent<ContactRecorder>();
  Seconds(3.0);
  // Speed after a free fall of 3: sqrt(2 * 9.81 * 3), about 7.67. The tolerance of 0.3 leaves room
  // for about one 0.02 s step of gravity, which is worth 0.2.
  const float impact = std::sqrt(2.0f * 9.81f * 3.0f);

  // Exactly one entry although the box stays in contact for the rest of the run. It is an assert
  // because front() on an empty vector is undefined.
  ASSERT_EQ(boxLog.collisions.size(), 1u);
  const Collision& seenByBox = boxLog.collisions.front();
  EXPECT_EQ(seenByBox.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBox.rigidbody, nullptr);
  EXPECT_EQ(seenByBox.gameObject, &ground);
  // The value is the other side's velocity minus the receiver's own. For the box that is 0 -
  // (-7.67), so positive; for the ground the sign turns round.
  EXPECT_NEAR(seenByBox.relativeVelocity.y, impact, 0.3f);
  ASSERT_FALSE(seenByBox.contacts.empty());
  // The normal points towards the receiver of the event: up for the box, down for the ground.
  EXPECT_NEAR(seenByBox.contacts.front().normal.y, 1.0f, 1e-3f);
  EXPECT_EQ(seenByBox.contacts.front().thisCollider, box.GetComponent<BoxCollider>());

  ASSERT_EQ(groundLog.collisions.size(), 1u);
  const Collision& seenByGround = groundLog.collisions.front();
  EXPECT_EQ(seenByGround.collider, box.GetComponent<BoxCollider>());
  EXPECT_EQ(seenByGround.rigidbody, &BodyOf(box));
  EXPECT_EQ(seenByGround.gameObject, &box);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -impact, 0.3f);
  EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
}

// Changes the world from within a contact callback in three ways at once, then checks that each
// took effect and that the simulation goes on.
TEST_F(PhysicsTest, HandlersMayDestroyDeactivateAndAddBodiesWhileContactsAreDispatched) {
  Ground();
  auto& first = Box("First", {0.0f, 1.0f, 0.0f});
  auto& second = Box("Second", {3.0f, 6.0f, 0.0f});
  auto& log = first.AddComponent<ContactRecorder>();
  // The hook lives in a component of the object it destroys, so that component has to stay alive
  // until the hook returns. The captured references are locals of the test and outlast the run.
  log.onCollision = [&](const Collision&) {
    Destroy(first);
    // First lands after about 0.32 s, while Second needs more than 1 s to fall from 6, so Second
    // is switched off in mid-air.
    second.SetActive(false);
    auto& spawned = GameObject::Create("Spawned");
    spawned.transform().localPosition = {-3.0f, 2.0f, 0.0f};
    // The body is added before its collider, the reverse of Box, so the body exists without a
    // shape for a moment.
    spawned.AddComponent<Rigidbody>();
    spawned.AddComponent<SphereCollider>();
  };
  Seconds(2.0);
  EXPECT_EQ(FindGameObject("First"), nullptr);
  auto* spawned = FindGameObject("Spawned");
  ASSERT_NE(spawned, nullptr);
  EXPECT_NEAR(spawned->transform().position().y, 0.5f, 0.03f);
  // The height at which the inactive body was held; once active again it must resume falling from
  // there.
  const float held = second.transform().position().y;
  second.SetActive(true);
  Seconds(1.0);
  EXPECT_LT(second.transform().position().y, held);
}

// ---- layers ----

struct LayerCase {
  const char* name;
  bool ignoreBeforeLanding;
  bool ignoreAfterLanding;
  bool fallsThrough;
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// Landing takes about 0.32 s, so by the end of the first second a colliding box is at rest. The
// second switch then tests whether a change of the matrix also acts on a contact that already
// exists.
TEST_P(LayerMatrixTest, IgnoredLayersPassThroughEachOther) {
  const LayerCase& c = GetParam();
  constexpr int kCarLayer = 9;
  Physics::IgnoreLayerCollision(kGroundLayer, kCarLayer, c.ignoreBeforeLanding);
  Ground();
  auto& box = Box("Box", {0.0f, 1.0f, 0.0f});
  // Set after the collider and body were added, so the new layer has to reach the simulation from
  // a plain field write.
  box.layer = kCarLayer;
  Seconds(1.0);
  // The layers are given in the opposite order to the first call, since the setting belongs to the
  // pair whichever way round it is named.
  Physics::IgnoreLayerCollision(kCarLayer, kGroundLayer, c.ignoreAfterLanding);
  Seconds(1.5);
  EXPECT_EQ(box.transform().position().y < -1.0f, c.fallsThrough);
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(kGroundLayer, kCarLayer), c.ignoreAfterLanding);
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrixTest,
                         ::testing::Values(LayerCase{"Collide", false, false, false},
                                           LayerCase{"IgnoredFromTheStart", true, true, true},
                                           LayerCase{"IgnoredAfterLanding", false, true, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& param) {
                           return param.param.name;
                         });

// ---- forces, torque and the centre of mass ----

struct ForceModeCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one 0.02 s step of (10, 0, 0) on 2 kg
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceModeCase> {};

// Adds one push between two half steps, so exactly one fixed step consumes it and the resulting
// speed can be compared with the rule for its mode.
TEST_P(ForceModeTest, EachModeChangesVelocityByItsRule) {
  auto& box = Box("Box", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 2.0f);
  auto& body = BodyOf(box);
  body.SetUseGravity(false);
  Frames(1, 0.01f);  // no step yet: the accumulator holds half of one
  body.AddForce({10.0f, 0.0f, 0.0f}, GetParam().mode);
  // Completes the 0.02 s step begun by the previous frame; the force is applied here.
  Frames(1, 0.01f);
  EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// With 10 on a mass of 2 and a step of 0.02: Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores
// mass and gives 10 * 0.02 = 0.2, Impulse ignores time and gives 10 / 2 = 5, and VelocityChange
// ignores both and gives 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceModeCase{"Force", ForceMode::Force, 0.1f},
                      ForceModeCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                      ForceModeCase{"Impulse", ForceMode::Impulse, 5.0f},
                      ForceModeCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const ::testing::TestParamInfo<ForceModeCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, ForceOffTheCentreAlsoSpinsTheBody) {
  auto& box = Box("Box", {0.0f, 5.0f, 0.0f});
  auto& body = BodyOf(box);
  body.SetUseGravity(false);
  // The point is in world space, 0.5 to the right of the centre at (0, 5, 0). The lever (0.5, 0,
  // 0) crossed with the push (0, 0, 10) gives a turning impulse of (0, -5, 0).
  body.AddForceAtPosition({0.0f, 0.0f, 10.0f}, {0.5f, 5.0f, 0.0f}, ForceMode::Impulse);
  Frames(2);
  EXPECT_NEAR(body.velocity().z, 10.0f, 1e-3f);
  // A push forward on the right side turns the body to the left (about -y).
  EXPECT_LT(body.angularVelocity().y, -1.0f);
}

struct TorqueCase {
  const char* name;
  // Given in the body's own axes, so the same torque acts about another world axis once the body
  // is turned.
  glm::vec3 relativeTorque;
  float yawDegrees;
  glm::vec3 worldAxis;
};

class ConstantForceTest : public PhysicsTest, public ::testing::WithParamInterface<TorqueCase> {};

// Spins a body with a constant torque, checks the axis in world space, then switches the torque
// off and checks that the spin neither grows nor fades.
TEST_P(ConstantForceTest, RelativeTorqueTurnsTheBodyAboutItsOwnAxis) {
  const TorqueCase& c = GetParam();
  auto& box = Box("Box", {0.0f, 5.0f, 0.0f});
  box.transform().SetEulerAngles({0.0f, c.yawDegrees, 0.0f});
  auto& body = BodyOf(box);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  auto& push = box.AddComponent<ConstantForce>();
  push.relativeTorque = c.relativeTorque;
  Seconds(0.5);
  const glm::vec3 spin = body.angularVelocity();
  // Also guards the normalise below, which has no meaning for a zero vector. A unit cube of mass 1
  // has inertia 1/6, so a torque of 0.4 gives 2.4 rad/s per second, or about 1.2 after half a
  // second.
  ASSERT_GT(glm::length(spin), 1.0f);
  EXPECT_GT(glm::dot(glm::normalize(spin), c.worldAxis), 0.999f);
  // Turning about one axis leaves that axis of the body where it was.
  const glm::vec3 localAxis = glm::normalize(c.relativeTorque);
  EXPECT_GT(glm::dot(box.transform().rotation() * localAxis, c.worldAxis), 0.999f);
  EXPECT_NEAR(box.transform().position().y, 5.0f, 1e-4f);

  push.SetEnabled(false);
  const float speed = glm::length(body.angularVelocity());
  Seconds(0.5);
  // With the push disabled and angular drag at 0, nothing is left to change the speed.
  EXPECT_NEAR(glm::length(body.angularVelocity()), speed, 1e-3f);
}

// A yaw of 90 degrees carries the body's z axis to world x and its x axis to world -z, which gives
// the expected axes of the two turned cases.
INSTANTIATE_TEST_SUITE_P(
    Axes, ConstantForceTest,
    ::testing::Values(TorqueCase{"FlatSpin", {0.0f, 0.4f, 0.0f}, 0.0f, {0, 1, 0}},
                      TorqueCase{"BarrelRoll", {0.0f, 0.0f, 0.4f}, 0.0f, {0, 0, 1}},
                      TorqueCase{"BarrelRollTurned", {0.0f, 0.0f, 0.4f}, 90.0f, {1, 0, 0}},
                      TorqueCase{"Flip", {0.4f, 0.0f, 0.0f}, 0.0f, {1, 0, 0}},
                      TorqueCase{"FlipTurned", {0.4f, 0.0f, 0.0f}, 90.0f, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<TorqueCase>& param) { return param.param.name; });

// The inertia about y is 1200 / 12 * (2 * 2 + 4 * 4) = 2000, so this torque would reach about 25
// rad/s in 0.5 s. The speed must stop at the body's own limit instead.
TEST_F(PhysicsTest, HugeTorqueSpinsNoFasterThanTheLimit) {
  auto& box = Box("Car", {0.0f, 5.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 1200.0f);
  auto& body = BodyOf(box);
  body.SetUseGravity(false);
  box.AddComponent<ConstantForce>().relativeTorque = {0.0f, 100000.0f, 0.0f};
  Seconds(0.5);
  EXPECT_NEAR(glm::length(body.angularVelocity()), body.maxAngularVelocity(), 1e-3f);
}

struct TipCase {
  const char* name;
  glm::vec3 centerOfMass;
  float expectedTilt;  // sign of the final up vector's x; 0 stays upright
};

class CenterOfMassTest : public PhysicsTest, public ::testing::WithParamInterface<TipCase> {};

// The post's footprint reaches 0.25 from its middle. A centre of mass at 0.2 is still supported
// and the post stands, while one at 0.6 lies outside and pulls it over to that side.
TEST_P(CenterOfMassTest, MovingTheCentreOfMassChangesHowATallBoxTips) {
  const TipCase& c = GetParam();
  Ground();
  auto& post = Box("Post", {0.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 0.5f});
  BodyOf(post).SetCenterOfMass(c.centerOfMass);
  EXPECT_EQ(BodyOf(post).centerOfMass(), c.centerOfMass);
  Seconds(3.0);
  const glm::vec3 up = post.transform().up();
  if (c.expectedTilt == 0.0f) {
    EXPECT_GT(up.y, 0.999f);
  } else {
    // Multiplying by the expected sign lets one comparison serve both directions. An up vector
    // with 0.7 in x is tilted by more than 44 degrees.
    EXPECT_GT(up.x * c.expectedTilt, 0.7f);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, CenterOfMassTest,
                         ::testing::Values(TipCase{"Centred", {0.0f, 0.0f, 0.0f}, 0.0f},
                                           TipCase{"InsideTheFootprint", {0.2f, -0.5f, 0.0f}, 0.0f},
                                           TipCase{"OutRight", {0.6f, 0.0f, 0.0f}, 1.0f},
                                           TipCase{"OutLeft", {-0.6f, 0.0f, 0.0f}, -1.0f}),
                         [](const ::testing::TestParamInfo<TipCase>& param) {
                           return param.param.name;
                         });

struct CcdCase {
  const char* name;
  CollisionDetectionMode mode;
  bool passesThrough;
};

class ContinuousDetectionTest : public PhysicsTest,
                                public ::testing::WithParamInterface<CcdCase> {};

// Only the detection mode differs between the cases, so whether the bullet ends beyond the wall
// depends on that setting alone.
TEST_P(ContinuousDetectionTest, OnlyDiscreteBulletsPassThroughAThinWall) {
  auto& wall = GameObject::Create("Wall");
  wall.transform().localPosition = {5.0f, 0.0f, 0.0f};
  wall.AddComponent<BoxCollider>().SetSize({0.05f, 4.0f, 4.0f});
  auto& bullet = GameObject::Create("Bullet");
  bullet.AddComponent<SphereCollider>().SetRadius(0.1f);
  auto& body = bullet.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetCollisionDetectionMode(GetParam().mode);
  // At 150 units a second a 0.02 s step covers 3 units, so the bullet is tested at x = 3 and then
  // x = 6. It touches the wall only between about 4.87 and 5.13, which a check of end positions
  // alone never sees.
  body.SetVelocity({150.0f, 0.0f, 0.0f});
  Seconds(0.3);
  EXPECT_EQ(bullet.transform().position().x > 5.0f, GetParam().passesThrough);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ContinuousDetectionTest,
    ::testing::Values(CcdCase{"Discrete", CollisionDetectionMode::Discrete, true},
                      CcdCase{"Continuous", CollisionDetectionMode::Continuous, false},
                      CcdCase{"Speculative", CollisionDetectionMode::ContinuousSpeculative, false}),
    [](const ::testing::TestParamInfo<CcdCase>& param) { return param.param.name; });

// ---- kinematic, teleport, sleep, interpolation ----

class Slider : public Component {
 protected:
  // Moves the object through its transform at 2 units a second, once per fixed step, and leaves it
  // to the kinematic body to follow.
  void FixedUpdate() override {
    transform().localPosition += glm::vec3(2.0f * Time::deltaTime(), 0.0f, 0.0f);
  }
};

// In 3 s the pusher goes 6 units, from -3 to 3, with its front face ending at 3.5. A crate pushed
// squarely ends with its centre near 4; the bound of 3.4 leaves room for one that has turned.
TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Ground();
  auto& pusher = Box("Pusher", {-3.0f, 0.5f, 0.0f});
  BodyOf(pusher).SetIsKinematic(true);
  pusher.AddComponent<Slider>();
  auto& crate = Box("Crate", {0.0f, 0.5f, 0.0f});
  Seconds(3.0);
  EXPECT_NEAR(pusher.transform().position().x, 3.0f, 0.05f);
  // Neither gravity nor contact with the ground and the crate may shift a kinematic body.
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);
  EXPECT_GT(crate.transform().position().x, 3.4f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsTheBody) {
  Ground();
  auto& box = Box("Box", {0.0f, 0.5f, 0.0f});
  Seconds(1.0);
  // Written to a body that has been resting for a second. It must take the new place, keep its x
  // and start to fall, not stay put in mid-air or be pulled back.
  box.transform().localPosition = {10.0f, 4.0f, 0.0f};
  Seconds(0.1);
  EXPECT_NEAR(box.transform().position().x, 10.0f, 1e-3f);
  EXPECT_LT(box.transform().position().y, 4.0f);
  Seconds(2.0);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

// Sleep set by hand must hold a body in mid-air against gravity, and a body left at rest must
// reach the same state by itself within the 3 s.
TEST_F(PhysicsTest, ASleepingBodyHangsUntilWokenAndARestingOneFallsAsleep) {
  Ground();
  auto& hanging = Box("Hanging", {0.0f, 3.0f, 0.0f});
  auto& resting = Box("Resting", {3.0f, 0.5f, 0.0f});
  Frames(1);
  BodyOf(hanging).Sleep();
  Seconds(3.0);
  EXPECT_TRUE(BodyOf(hanging).IsSleeping());
  EXPECT_NEAR(hanging.transform().position().y, 3.0f, 0.01f);
  EXPECT_TRUE(BodyOf(resting).IsSleeping());
  BodyOf(hanging).WakeUp();
  Seconds(2.0);
  EXPECT_NEAR(hanging.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, InterpolationDrawsTheBodyBetweenItsLastTwoSteps) {
  auto& plain = Box("Plain", {0.0f, 50.0f, 0.0f});
  auto& smooth = Box("Smooth", {5.0f, 50.0f, 0.0f});
  BodyOf(smooth).SetInterpolation(RigidbodyInterpolation::Interpolate);
  Frames(20, 0.03f);  // each frame leaves part of a step in the accumulator
  // Without interpolation the transform shows the latest step exactly, so the two are compared
  // without tolerance.
  EXPECT_EQ(plain.transform().position().y, BodyOf(plain).position().y);
  // The drawn pose lies before the latest step, and the body is falling, so it must appear higher.
  // After 0.6 s the speed is about 5.9, and one step covers about 0.12, within the bound of 0.2
  // below.
  EXPECT_GT(smooth.transform().position().y, BodyOf(smooth).position().y);
  EXPECT_NEAR(smooth.transform().position().y, BodyOf(smooth).position().y, 0.2f);
  // Drawing it between steps does not teleport it.
  EXPECT_NEAR(BodyOf(smooth).position().y, BodyOf(plain).position().y, 1e-4f);
}

// ---- changing the world while it runs ----

struct LiveChange {
  const char* name;
  // Applied once, while the box is still in the air.
  std::function<void(GameObject& box)> change;
  // Runs after a further 2.5 s. It may step the engine again.
  std::function<void(GameObject& box)> check;
};

class LiveChangeTest : public PhysicsTest, public ::testing::WithParamInterface<LiveChange> {};

// At 0.4 s the box has fallen about 0.78 and is near y = 5.2, so a check for a height above 4
// means it stopped where the change caught it.
TEST_P(LiveChangeTest, ChangingABodyMidFallIsSafeAndTakesEffect) {
  Ground();
  auto& box = Box("Box", {0.0f, 6.0f, 0.0f});
  // Left alone in each case; its normal landing shows that the change did not disturb the rest of
  // the world.
  auto& witness = Box("Witness", {3.0f, 6.0f, 0.0f});
  Seconds(0.4);
  GetParam().change(box);
  Seconds(2.5);
  EXPECT_NEAR(witness.transform().position().y, 0.5f, 0.03f);
  // After DestroyObject the reference no longer names a living object, so that check ignores it
  // and looks the box up by name.
  GetParam().check(box);
}

// Dereferences the lookup unchecked, so it is only for objects that still exist.
float HeightOf(const char* name) { return FindGameObject(name)->transform().position().y; }

// A box left without a body or switched off stays near 5.2. One without a solid collider has
// fallen for about 2.9 s, some 41 units, and is far below -5. One grown to a height of 3 rests at
// 1.5.
INSTANTIATE_TEST_SUITE_P(
    Changes, LiveChangeTest,
    ::testing::Values(
        LiveChange{"DestroyObject", [](GameObject& box) { Destroy(box); },
                   [](GameObject&) { EXPECT_EQ(FindGameObject("Box"), nullptr); }},
        LiveChange{"DestroyBody", [](GameObject& box) { Destroy(box.GetComponent<Rigidbody>()); },
                   [](GameObject&) { EXPECT_GT(HeightOf("Box"), 4.0f); }},
        LiveChange{"DestroyCollider",
                   [](GameObject& box) { Destroy(box.GetComponent<BoxCollider>()); },
                   [](GameObject&) { EXPECT_LT(HeightOf("Box"), -5.0f); }},
        LiveChange{"Deactivate", [](GameObject& box) { box.SetActive(false); },
                   [](GameObject& box) {
                     EXPECT_GT(box.transform().position().y, 4.0f);
                     box.SetActive(true);
                     // Goes to the current engine directly, because this lambda is not a member of
                     // the fixture and cannot call its helpers.
                     engine::Engine::Current().RunSeconds(2.5);
                     EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
                   }},
        LiveChange{"DisableBody",
                   [](GameObject& box) { box.GetComponent<Rigidbody>()->SetEnabled(false); },
                   [](GameObject& box) { EXPECT_GT(box.transform().position().y, 4.0f); }},
        LiveChange{"TurnIntoTrigger",
                   [](GameObject& box) { box.GetComponent<BoxCollider>()->SetIsTrigger(true); },
                   [](GameObject&) { EXPECT_LT(HeightOf("Box"), -5.0f); }},
        LiveChange{"GrowTheCollider",
                   [](GameObject& box) {
                     box.GetComponent<BoxCollider>()->SetSize({1, 3, 1});
                   },
                   [](GameObject&) { EXPECT_NEAR(HeightOf("Box"), 1.5f, 0.03f); }}),
    [](const ::testing::TestParamInfo<LiveChange>& param) { return param.param.name; });

// The flags choose the order of the additions, whether a static mesh is there beforehand, and
// whether the part starts as a child of the car.
struct BreakUpCase {
  const char* name;
  bool bodyFirst;
  bool startAsStaticMesh;
  bool partOfACar;
};

class BreakUpTest : public PhysicsTest, public ::testing::WithParamInterface<BreakUpCase> {};

// Whatever the order and the starting state, the part must end as a free dynamic body that falls
// and rests at half the cube's height, 0.5.
TEST_P(BreakUpTest, AddingABodyAndConvexMeshToALiveObjectMakesItFall) {
  const BreakUpCase& c = GetParam();
  Ground();
  auto& car = Box("Car", {0.0f, 3.0f, 0.0f}, {2.0f, 0.5f, 4.0f});
  BodyOf(car).SetIsKinematic(true);
  auto& part = GameObject::Create("Door", c.partOfACar ? &car : nullptr);
  // A world position, so the part starts in the same place whether or not the car is its parent.
  part.transform().SetPosition({5.0f, 4.0f, 0.0f});
  if (c.startAsStaticMesh) part.AddComponent<MeshCollider>().SetMesh("Cube");
  // Lets the first arrangement go live, so the changes below act on a running world and not on a
  // scene still being built.
  Seconds(0.5);

  auto addCollider = [&] {
    // Reuses a mesh collider that is already there, so in those cases the same component changes
    // from static to convex in place.
    auto* mesh = part.GetComponent<MeshCollider>();
    if (!mesh) mesh = &part.AddComponent<MeshCollider>();
    mesh->SetMesh("Cube");
    mesh->SetConvex(true);
  };
  auto addBody = [&] {
    auto& body = part.AddComponent<Rigidbody>();
    body.SetMass(9999.0f);
    body.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);
  };
  if (c.bodyFirst) {
    addBody();
    addCollider();
  } else {
    addCollider();
    addBody();
  }
  auto& wreck = GameObject::Create("Wreck");
  // No time passes between the additions above and this change of parent, so the next step meets
  // them all together. In the car cases this is also where the part leaves the car.
  part.SetParent(&wreck);
  Seconds(3.0);
  EXPECT_NEAR(part.transform().position().y, 0.5f, 0.05f);
  // The kinematic car must not move when a part is taken from it.
  EXPECT_NEAR(car.transform().position().y, 3.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Orders, BreakUpTest,
                         ::testing::Values(BreakUpCase{"ColliderFirst", false, false, false},
                                           BreakUpCase{"BodyFirst", true, false, false},
                                           BreakUpCase{"StaticMeshMadeConvex", false, true, false},
                                           BreakUpCase{"PartOfACar", false, true, true},
                                           BreakUpCase{"PartOfACarBodyFirst", true, true, true}),
                         [](const ::testing::TestParamInfo<BreakUpCase>& param) {
                           return param.param.name;
                         });

// A refused value leaves the previous one in place: the mass stays 3 after both 0 and NaN, and the
// velocity stays zero.
TEST_F(PhysicsTest, BadSettingsAreRefusedWithALogLine) {
  auto& box = Box("Box", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f), 3.0f);
  auto& body = BodyOf(box);
  body.SetMass(0.0f);
  body.SetMass(std::nanf(""));
  body.SetVelocity({std::nanf(""), 0.0f, 0.0f});
  EXPECT_EQ(body.mass(), 3.0f);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(Log::CapturedContains("Rigidbody of 'Box': refused"));
  box.AddComponent<MeshCollider>().SetMesh("NoSuchMesh");
  EXPECT_TRUE(Log::CapturedContains("'NoSuchMesh', which does not exist"));
  Seconds(1.0);
  // The failed mesh must not stop the body. There is no ground here, so in 1 s it falls about 4.9
  // from y = 1 and ends below 0.
  EXPECT_LT(box.transform().position().y, 0.0f);
}

// ---- determinism ----

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

// Builds one fixed scene, runs it for 10 s in two parts and returns poses by index: 0 to 11 are
// the boxes, 12 the spinner, 13 the late object. The engine passed in must be the current one,
// since the objects are created without reference to it.
std::vector<Pose> RunScene(Engine& engine) {
  auto& ground = GameObject::Create("Ground");
  ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
  ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
  std::vector<GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    auto& box = GameObject::Create("Box" + std::to_string(i));
    // Derived from the index alone, so both runs start alike. Box 5, for example, begins at (0.6,
    // 6.5, 0.2).
    box.transform().localPosition = {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i,
                                     0.2f * static_cast<float>(i % 4)};
    box.transform().SetEulerAngles({7.0f * i, 13.0f * i, 3.0f * i});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>().SetMass(1.0f + 0.5f * i);
    objects.push_back(&box);
  }
  auto& spinner = GameObject::Create("Spinner");
  spinner.transform().localPosition = {6.0f, 3.0f, 0.0f};
  spinner.AddComponent<BoxCollider>().SetSize({2.0f, 0.5f, 4.0f});
  spinner.AddComponent<Rigidbody>().SetCenterOfMass({0.0f, 0.5f, 0.0f});
  spinner.AddComponent<ConstantForce>().relativeTorque = {3.0f, 20.0f, 1.0f};
  objects.push_back(&spinner);
  engine.RunSeconds(2.0);
  // Joins after 2 s, so the comparison also covers an object added to a world already in motion.
  auto& late = GameObject::Create("Late");
  late.transform().localPosition = {-4.0f, 5.0f, 0.0f};
  late.AddComponent<MeshCollider>().SetMesh("Cube");
  late.GetComponent<MeshCollider>()->SetConvex(true);
  late.AddComponent<Rigidbody>().SetAngularVelocity({1.0f, 2.0f, 3.0f});
  objects.push_back(&late);
  engine.RunSeconds(8.0);
  std::vector<Pose> poses;
  for (GameObject* object : objects)
    poses.push_back({object->transform().position(), object->transform().rotation()});
  return poses;
}

TEST_F(PhysicsTest, SameInputsGiveTheSamePosesInAFreshEngine) {
  const std::vector<Pose> first = RunScene(*engine);
  // Destroys the old engine before the next is built, so the two never exist together. The first
  // poses are copies and survive it.
  engine.reset();
  engine = std::make_unique<Engine>();
  const std::vector<Pose> second = RunScene(*engine);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    // Exact equality on purpose: the smallest rounding difference between the runs counts as a
    // failure.
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].rotation, second[i].rotation);
  }
  // Something really moved: the stack toppled and the spinner spun.
  EXPECT_LT(first[11].position.y, 12.0f);
  // The spinner started without rotation, the quaternion with w = 1, so a spin that did nothing
  // would be caught. Box 11 likewise started at 13.1, so ending below 12 means it fell.
  EXPECT_NE(first[12].rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
