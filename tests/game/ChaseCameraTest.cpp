#include <cmath>
#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "packages/vehicle/ChaseCamera.h"
#include "support/EngineFixture.h"

using namespace engine;
using vehicle::ChaseCamera;

namespace {

struct DampingCase {
  const char* name;
  float rotationDamping;
  float heightDamping;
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
    Frames(1);
  }

  // Where a rigid follow puts the camera: behind the car along its heading, above it.
  glm::vec3 Behind() const {
    const glm::vec3 position = car_->transform().position();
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
    EXPECT_GT(gap, 1.0f);
  }
  const glm::vec3 toCar =
      glm::normalize(car_->transform().position() - camera_->transform().position());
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

TEST_F(ChaseCameraTargetTest, StaysPutWhenItsTargetIsGone) {
  auto& car = GameObject::Create("Car");
  auto& camera = GameObject::Create("Camera").AddComponent<ChaseCamera>();
  camera.target = &car;
  Frames(1);
  const glm::vec3 held = camera.transform().position();
  Destroy(car);
  Frames(3);
  EXPECT_EQ(camera.transform().position(), held);
}

}  // namespace
