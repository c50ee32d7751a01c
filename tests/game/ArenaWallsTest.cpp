#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "combat/vehicle/VehicleReset.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameplayFixture.h"

namespace {

// How a car leaves a ramp toward a wall: its height and its speed out and up.
struct Launch {
  const char* name;
  float height;
  float outward;  // m/s toward the wall
  float upward;   // m/s
};

class ArenaWallsTest : public GameplayTest, public ::testing::WithParamInterface<Launch> {};

// The arena's walls stand 120 units from its middle on every side.
constexpr float kWallInside = 119.0f;
constexpr float kRunUp = 30.0f;

// Whatever the jump, a car thrown at a wall of the arena comes down inside it.
TEST_P(ArenaWallsTest, AJumpAtAWallComesDownInsideTheArena) {
  const Launch& launch = GetParam();
  ASSERT_TRUE(LoadGamePlay({.vehicle = 24}));
  engine::GameObject* car = player();
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const glm::quat facing = glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 out = facing * glm::vec3(0.0f, 0.0f, 1.0f);
    car->transform().SetRotation(facing);
    car->transform().SetPosition(out * (kWallInside - kRunUp) +
                                 glm::vec3(0.0f, launch.height, 0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetVelocity(out * launch.outward + glm::vec3(0.0f, launch.upward, 0.0f));
    Seconds(4.0);
    const glm::vec3 at = car->transform().position();
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), kWallInside)
        << "heading " << heading << ": at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_FALSE(game::OffTheDrivableGround(at)) << "heading " << heading;
  }
}

INSTANTIATE_TEST_SUITE_P(Jumps, ArenaWallsTest,
                         ::testing::Values(Launch{"OverTheWallTop", 3.0f, 40.0f, 12.0f},
                                           Launch{"HighAndFast", 10.0f, 60.0f, 15.0f},
                                           Launch{"LowAndVeryFast", 1.2f, 80.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<Launch>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
