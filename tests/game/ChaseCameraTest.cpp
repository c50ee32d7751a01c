#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "packages/vehicle/ChaseCamera.h"
#include "support/EngineFixture.h"

using namespace engine;
using vehicle::ChaseCamera;

namespace {

struct DampingCase {
  const char* name;
  float rotationDamping;
  float heightDamping;
  // True only when both dampings are zero, since a lag in heading or in height alone already
  // leaves the camera off its place.
  bool rigid;
};

class ChaseCameraTest : public EngineTest, public ::testing::WithParamInterface<DampingCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    car_ = &GameObject::Create("Car");
    camera_ = &GameObject::Create("Camera").AddComponent<ChaseCamera>();
    camera_->target = car_;
    camera_->distance = 6.0f;
    camera_->height = 2.5f;
    camera_->rotationDamping = GetParam().rotationDamping;
    camera_->heightDamping = GetParam().heightDamping;
    // This one frame has to bring even a damped camera to its place, because the test measures it
    // before moving the car.
    Frames(1);
  }

  // Where a rigid follow puts the camera: behind the car along its heading, above it.
  glm::vec3 Behind() const {
    const glm::vec3 position = car_->transform().position();
    // Repeats the 6.0 and 2.5 given to the camera in SetUp, so change them together. With the car
    // at (10, 3, 5) and heading 90 degrees, forward is +x and the result is (4, 5.5, 5).
    return position - car_->transform().forward() * 6.0f + glm::vec3(0.0f, 2.5f, 0.0f);
  }

  GameObject* car_ = nullptr;
  ChaseCamera* camera_ = nullptr;
};

TEST_P(ChaseCameraTest, FollowsRigidlyOnlyWithoutDamping) {
  EXPECT_LT(glm::distance(camera_->transform().position(), Behind()), 1e-4f);
  car_->transform().localPosition = {10.0f, 3.0f, 5.0f};
  car_->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  Frames(1);
  const float gap = glm::distance(camera_->transform().position(), Behind());
  if (GetParam().rigid) {
    EXPECT_LT(gap, 1e-4f);
  } else {
    // With height alone damped, the lag comes from the 3 unit rise, so one frame must close less
    // than two thirds of it.
    EXPECT_GT(gap, 1.0f);
  }
  const glm::vec3 toCar =
      glm::normalize(car_->transform().position() - camera_->transform().position());
  // The aim must be right after one frame even while the position lags; 0.9999 allows about 0.8
  // degrees.
  EXPECT_GT(glm::dot(camera_->transform().forward(), toCar), 0.9999f);

  Seconds(5.0);  // a damped camera catches up once the car holds still
  EXPECT_LT(glm::distance(camera_->transform().position(), Behind()), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Dampings, ChaseCameraTest,
                         ::testing::Values(DampingCase{"Rigid", 0.0f, 0.0f, true},
                                           DampingCase{"Damped", 0.3f, 0.5f, false},
                                           DampingCase{"HeadingDamped", 0.3f, 0.0f, false},
                                           DampingCase{"HeightDamped", 0.0f, 0.5f, false}),
                         [](const ::testing::TestParamInfo<DampingCase>& param) {
                           return param.param.name;
                         });

class ChaseCameraTargetTest : public EngineTest {};

// A wrecked car is watched where it was: the camera backs off to the tipped distance, still
// looking at that spot.
TEST_F(ChaseCameraTargetTest, BacksOffToWatchWhereItsTargetWasOnceItIsGone) {
  auto& car = GameObject::Create("Car");
  car.transform().localPosition = {3.0f, 0.0f, 4.0f};
  auto& camera = GameObject::Create("Camera").AddComponent<ChaseCamera>();
  camera.target = &car;
  Frames(1);
  const glm::vec3 spot = car.transform().position();
  const float before = glm::distance(camera.transform().position(), spot);
  Destroy(car);
  Frames(240);
  const glm::vec3 toSpot = spot - camera.transform().position();
  EXPECT_GT(glm::length(toSpot), before + 3.0f);
  EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(toSpot)), 0.9999f);
}

// ---- kept out of solid scenery ----

class ChaseCameraSceneryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Puts the ground's top face at y = 0. Distance and height stay at the component's defaults,
    // which the tests below expect to be 6 and 2.5.
    Piece("Ground", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    car_ = &GameObject::Create("Car");
    camera_ = &GameObject::Create("Camera").AddComponent<ChaseCamera>();
    camera_->target = car_;
    camera_->rotationDamping = 0.0f;
    camera_->heightDamping = 0.0f;
  }

  static GameObject& Piece(const char* name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = {}) {
    GameObject& piece = GameObject::Create(name);
    piece.transform().localPosition = at;
    piece.transform().SetEulerAngles(euler);
    piece.AddComponent<BoxCollider>().SetSize(size);
    return piece;
  }

  glm::vec3 camera() const { return camera_->transform().position(); }
  // The camera's lens is in no collider.
  bool InTheClear() const { return Physics::OverlapSphere(camera(), 0.3f).empty(); }

  GameObject* car_ = nullptr;
  ChaseCamera* camera_ = nullptr;
};

TEST_F(ChaseCameraSceneryTest, OnOpenGroundItHoldsItsPlaceBehindTheCarFrameAfterFrame) {
  for (int frame = 0; frame < 120; ++frame) {
    car_->transform().SetPosition({0.0f, 0.0f, 0.25f * static_cast<float>(frame)});
    Frames(1);
    // The car sits right on the ground, so this also fails if the ground itself is taken for an
    // obstacle and pulls the camera in.
    const glm::vec3 wanted = car_->transform().position() + glm::vec3(0.0f, 2.5f, -6.0f);
    ASSERT_LT(glm::distance(camera(), wanted), 1e-4f) << "frame " << frame;
  }
}

TEST_F(ChaseCameraSceneryTest, AWallBehindTheCarPullsTheCameraInFrontOfIt) {
  Piece("Wall", {0.0f, 3.0f, -4.0f}, {20.0f, 6.0f, 1.0f});  // its near face at z = -3.5
  Frames(2);
  // The unobstructed place, z = -6, is beyond the wall's far face at -4.5. The 0.45 margin exceeds
  // the 0.3 lens radius used by InTheClear.
  EXPECT_GT(camera().z, -3.5f + 0.45f);
  EXPECT_LT(camera().z, 0.0f) << "still behind the car";
  EXPECT_TRUE(InTheClear());
  // Backing away from the wall lets the camera out to its full distance again.
  car_->transform().SetPosition({0.0f, 0.0f, 10.0f});
  Frames(1);
  EXPECT_LT(glm::distance(camera(), glm::vec3(0.0f, 2.5f, 4.0f)), 1e-4f);
}

// Backed up to a wall, the camera pulled right in would sit in the car's own body.
TEST_F(ChaseCameraSceneryTest, BackedAgainstAWallItLooksDownOverTheCarInsteadOfIntoIt) {
  Piece("Wall", {0.0f, 3.0f, -2.0f}, {20.0f, 6.0f, 1.0f});  // its near face at z = -1.5
  Frames(2);
  // Only 1.05 units remain between the car's middle and this limit, so the camera has to gain its
  // distance by going up.
  EXPECT_GT(camera().z, -1.5f + 0.45f);
  EXPECT_GT(camera().y, 3.5f) << "over the roof";
  EXPECT_GT(glm::distance(camera(), car_->transform().position()), 3.5f);
  EXPECT_TRUE(InTheClear());
  EXPECT_GT(glm::dot(camera_->transform().forward(),
                     glm::normalize(car_->transform().position() - camera())),
            0.9999f)
      << "still looking at the car";
}

// A flat spin beside a ramp's lip swings the rigid camera round through the ramp.
TEST_F(ChaseCameraSceneryTest, ACarSpinningBesideARampNeverPutsTheCameraInsideIt) {
  // An arena ramp turned to rise toward -x: its lip, about 2.9 high, ends at x = 0.
  Piece("Ramp", {7.0f, 0.97f, 0.0f}, {8.0f, 1.0f, 14.0f}, {-12.0f, -90.0f, 0.0f});
  // At heading 0 the rigid place is (0.5, 2.5, -0.5), inside the ramp's slab just below its lip.
  car_->transform().SetPosition({0.5f, 0.0f, 5.5f});
  for (int frame = 0; frame < 90; ++frame) {
    // Twelve degrees a frame makes a turn in 30 frames, so the loop covers three turns.
    car_->transform().SetEulerAngles({0.0f, 12.0f * static_cast<float>(frame), 0.0f});
    Frames(1);
    ASSERT_TRUE(InTheClear()) << "frame " << frame << " at " << camera().x << ", " << camera().y
                              << ", " << camera().z;
  }
}

}  // namespace
