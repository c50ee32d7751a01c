#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "combat/ai/AIGroup.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "packages/vehicle/VehicleController.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"

using StuntType = game::GameObjectsContainer::StuntType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One jump off a ramp: how the car met the ground and how long it lay tipped afterwards.
struct Jump {
  bool stunted = false;
  float upAtImpact = -2.0f;  // the car's up.y when its fall first stopped
  float longestTipped = 0.0f;
};

// Every stunt off the free ride's ramps, at a range of speeds and approach angles, on an arena
// emptied of enemies, for a car of each build.
class StuntLandingTest : public GameplayTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    Selection selection;
    selection.mode = 2;
    selection.vehicle = GetParam();
    ASSERT_TRUE(LoadGamePlay(selection));
    for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
      group->gameObject().SetActive(false);
    Seconds(1.0);
    for (auto& enemy : registry()->enemiesCarContainer)
      if (enemy) enemy->SetActive(false);
    ramps = level()->gameObject().GetComponentsInChildren<game::PerformStuntInstance>();
    ASSERT_FALSE(ramps.empty());
  }

  // Starts 40 units short of the ramp's lip at `speed`, full throttle, `yaw` degrees off the
  // ramp's line; after the landing it drives on for 1.5 s and then coasts for 6.5 s.
  Jump Run(game::PerformStuntInstance& ramp, StuntType type, float speed, float yaw) {
    engine::GameObject& car = *player();
    auto* vehicle = car.GetComponent<vehicle::VehicleController>();
    auto* body = car.GetComponent<engine::Rigidbody>();
    auto* damage = car.GetComponent<game::VehicleDamage>();
    const glm::quat heading =
        ramp.transform().rotation() * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    const glm::vec3 ahead = heading * glm::vec3(0, 0, 1);
    glm::vec3 start = ramp.transform().position() - ahead * 40.0f;
    start.y = 0.8f;
    car.transform().SetPosition(start);
    car.transform().SetRotation(heading);
    body->SetVelocity(ahead * speed);
    body->SetAngularVelocity(glm::vec3(0.0f));
    ramp.stuntType = type;
    ramp.lastPerformedTime = -100.0f;
    const auto step = [&](float throttle) {
      vehicle->input = {};
      vehicle->input.throttle = throttle;
      damage->HP = static_cast<float>(damage->maxXp);
      Frames(1);
    };

    Jump jump;
    for (int f = 0; f < 360 && !controller()->inStuntState; ++f) step(1.0f);
    jump.stunted = controller()->inStuntState;
    if (!jump.stunted) return jump;
    bool falling = false;
    float lastFall = 0.0f;
    for (int f = 0; f < 600 && controller()->inStuntState; ++f) {
      step(1.0f);
      const float fall = body->velocity().y;
      falling = falling || fall < -1.0f;
      if (falling && jump.upAtImpact < -1.5f && fall > lastFall + 1.5f)
        jump.upAtImpact = car.transform().up().y;
      lastFall = fall;
    }
    if (jump.upAtImpact < -1.5f) jump.upAtImpact = car.transform().up().y;
    float tipped = 0.0f;
    for (int f = 0; f < 480; ++f) {
      step(f < 90 ? 1.0f : 0.0f);
      tipped = car.transform().up().y < 0.5f ? tipped + kFrame : 0.0f;
      jump.longestTipped = std::max(jump.longestTipped, tipped);
    }
    return jump;
  }

  std::vector<game::PerformStuntInstance*> ramps;
};

TEST_P(StuntLandingTest, RampStuntsLandOnTheirWheelsAndNoCarLiesTippedForFiveSeconds) {
  int jumps = 0, landed = 0;
  for (StuntType type : {StuntType::FrontFlip, StuntType::BackFlip, StuntType::LeftBarrelRoll,
                         StuntType::RightBarrelRoll, StuntType::LeftFlatSpin})
    for (float speed : {10.0f, 18.0f, 26.0f})
      for (float yaw : {-8.0f, 0.0f, 8.0f}) {
        game::PerformStuntInstance& ramp = *ramps[static_cast<std::size_t>(jumps) % ramps.size()];
        SCOPED_TRACE(testing::Message() << "stunt " << static_cast<int>(type) << " at " << speed
                                        << " m/s, " << yaw << " degrees off");
        const Jump jump = Run(ramp, type, speed, yaw);
        ++jumps;
        ASSERT_TRUE(jump.stunted);
        if (jump.upAtImpact > 0.7f) ++landed;
        EXPECT_LT(jump.longestTipped, 5.0f);
      }
  EXPECT_GE(landed * 10, jumps * 9) << landed << " of " << jumps << " landed on their wheels";
}

// The starting sedan, a light buggy and the lightest and heaviest monster trucks.
INSTANTIATE_TEST_SUITE_P(Vehicles, StuntLandingTest, testing::Values(0, 1, 10, 25),
                         [](const auto& test) { return TestName("Vehicle", test.param); });

}  // namespace
