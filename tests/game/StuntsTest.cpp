/*
 * Starts stunts through the gameplay controller, an on-screen button and trigger events, and
 * checks the torque on the player, the banners, the bonus text and the achievement count. The
 * fixture loads a level, lets it run for a second and records the camera damping and centre of
 * mass, so later checks compare with measured values and not with constants. Tests that need air
 * time lift the car first, then step frames to catch the stunt under way and again once it should
 * be over. A stunt zeroes the camera's rotation damping, so a finished one has to put it back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/pickups/PickUpsHandler.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/ui/Button.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "gameplay/arena/StuntPerformer.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "retention/AchievementsControl.h"
#include "retention/ProgressAchievement.h"
#include "support/GameplayFixture.h"

using engine::GameObject;
using StuntType = game::GameObjectsContainer::StuntType;

namespace {

class StuntsTest : public GameplayTest {
 protected:
  // The baseline is read after the level has settled and before any stunt starts. Read during a
  // stunt, it would hold the zeroed damping and ExpectBaseline would compare against that.
  void SetUp() override {
    GameplayTest::SetUp();
    ASSERT_TRUE(LoadGamePlay());
    Seconds(1.0);
    camera = registry()->mainCameraChaseScript.get();
    car = registry()->Player_Vehicle_Component();
    // A fatal failure here makes GoogleTest skip the test body, so the tests use both pointers
    // without checking them.
    ASSERT_TRUE(camera && car);
    baseRotation = camera->rotationDamping;
    baseHeight = camera->heightDamping;
    baseCentre = car->centerOfMass();
  }

  void Lift(float height) {
    const glm::vec3 at = player()->transform().position();
    player()->transform().SetPosition({at.x, height, at.z});
  }

  engine::ConstantForce& Force() { return *player()->GetComponent<engine::ConstantForce>(); }

  void ExpectBaseline() {
    EXPECT_FLOAT_EQ(camera->rotationDamping, baseRotation);
    EXPECT_FLOAT_EQ(camera->heightDamping, baseHeight);
    EXPECT_EQ(car->centerOfMass(), baseCentre);
    EXPECT_FALSE(Force().enabled());
    EXPECT_FALSE(controller()->inStuntState);
  }

  // The stunt record's count, from a fresh set of achievements.
  int StuntsCounted() {
    // The first call may have to create the achievements control, so a test calls this before its
    // stunt is over; otherwise nothing would be there to count it.
    if (!game::AchievementsControl::Instance())
      GameObject::Create("achievements").AddComponent<game::AchievementsControl>();
    // The cast gives null for a missing record as well as for one of another type; -1 then matches
    // no expected count.
    const auto* record = dynamic_cast<const game::ProgressAchievement*>(
        game::AchievementsControl::Instance()->FindAchievementByHeader("Stunt Driver"));
    return record ? record->progress : -1;
  }

  vehicle::ChaseCamera* camera = nullptr;
  vehicle::VehicleController* car = nullptr;
  float baseRotation = 0.0f, baseHeight = 0.0f;
  glm::vec3 baseCentre{0.0f};
};

// The 34 frames are about 0.57 s at 60 a second, too short to fall from 40 units, so the baseline
// returns here without a landing.
TEST_F(StuntsTest, AFlatSpinEndsWithItsTorqueEvenInTheAir) {
  Lift(40.0f);
  controller()->FlatSpin(100000);
  EXPECT_TRUE(controller()->inStuntState);
  EXPECT_FALSE(ui().frontFlipButton->activeSelf());
  Frames(2);
  EXPECT_TRUE(Force().enabled());
  EXPECT_EQ(Force().relativeTorque, glm::vec3(0.0f, 100000.0f, 0.0f));
  EXPECT_FLOAT_EQ(camera->rotationDamping, 0.0f);
  Frames(32);
  ExpectBaseline();
  EXPECT_TRUE(ui().frontFlipButton->activeSelf());
}

// The torque is off after the same 34 frames, but the stunt state and the zeroed damping stay
// until the car is down. The 8 s leave time for the fall from 30 units.
TEST_F(StuntsTest, AFlipWaitsForAWheelOnTheGroundAndThenRestoresTheBaseline) {
  Lift(30.0f);
  controller()->Flip(-100000);
  Frames(2);
  EXPECT_EQ(Force().relativeTorque, glm::vec3(-100000.0f, 0.0f, 0.0f));
  Frames(32);
  EXPECT_FALSE(Force().enabled());
  EXPECT_TRUE(controller()->inStuntState);
  EXPECT_FLOAT_EQ(camera->rotationDamping, 0.0f);
  Seconds(8.0);
  ExpectBaseline();
}

TEST_F(StuntsTest, AStuntCountsForTheAchievementsOnceItIsOver) {
  ASSERT_EQ(StuntsCounted(), 0);
  Lift(30.0f);
  controller()->Flip(100000);
  Frames(34);
  EXPECT_EQ(StuntsCounted(), 0) << "still in the air";
  Seconds(8.0);
  ASSERT_FALSE(controller()->inStuntState);
  EXPECT_EQ(StuntsCounted(), 1);
  // A flat spin does not wait for the ground, so 34 frames are enough for the second count,
  // whereas the flip needed its landing.
  controller()->FlatSpin(-100000);
  Frames(34);
  EXPECT_EQ(StuntsCounted(), 2);
}

TEST_F(StuntsTest, TheStuntButtonsPerformTheirStuntsAtTheCarsStrength) {
  const int strength = player()->GetComponent<game::PickUpsHandler>()->_forceToAdd;
  Lift(40.0f);
  ASSERT_TRUE(ui().rightBarrelRollButton->GetComponent<engine::Button>()->Press());
  Frames(2);
  // A right roll is a negative turn about z, with its size read from the player's own component.
  EXPECT_EQ(Force().relativeTorque, glm::vec3(0.0f, 0.0f, -static_cast<float>(strength)));
  EXPECT_TRUE(ui().barrelRollParent->activeSelf());
  EXPECT_FALSE(ui().leftFlatSpinButton->activeSelf());
}

class StuntTriggerTest : public StuntsTest {
 protected:
  game::PerformStuntInstance& Ramp(StuntType type) {
    GameObject& ramp = GameObject::Create("TestRamp");
    ramp.transform().SetPosition({100.0f, 1.0f, 100.0f});
    auto& trigger = ramp.AddComponent<game::PerformStuntInstance>();
    trigger.stuntType = type;
    return trigger;
  }
  // Delivers the trigger event directly, so the car need not drive to the ramp and each pass comes
  // at a chosen moment.
  void Pass(game::PerformStuntInstance& ramp) {
    engine->DispatchTriggerEnter(ramp.gameObject(), *player()->GetComponent<engine::Collider>());
  }
};

// Passes come at 0, 3 and 5 s. The second is refused and must leave the stored time alone: if it
// restarted the interval, the third would come only 2 s later and be refused too.
TEST_F(StuntTriggerTest, PerformsAtMostOnceEveryFourSeconds) {
  game::PerformStuntInstance& ramp = Ramp(StuntType::LeftFlatSpin);
  Seconds(4.5);
  Pass(ramp);
  EXPECT_TRUE(controller()->inStuntState);
  EXPECT_TRUE(ui().FlatSpinParent->activeSelf());
  const float first = ramp.lastPerformedTime;
  Seconds(3.0);
  Pass(ramp);
  EXPECT_FLOAT_EQ(ramp.lastPerformedTime, first);
  Seconds(2.0);
  Pass(ramp);
  EXPECT_GT(ramp.lastPerformedTime, first);
}

TEST_F(StuntTriggerTest, BonusTextIsShownAndPaysNothing) {
  const std::set<std::string> texts{"+100", "+70", "+30", "+50"};
  const int coins = game::PlayerPrefsSubHandler::Coins();
  game::PerformStuntInstance& ramp = Ramp(StuntType::Flip);
  Seconds(4.5);
  Pass(ramp);
  EXPECT_TRUE(ui().coinsPickedUpObject->activeSelf());
  EXPECT_TRUE(texts.contains(ui().coinsPickedUpObjectText->text));
  EXPECT_EQ(game::PlayerPrefsSubHandler::Coins(), coins);
  // A random flip goes one way or the other and shows the banner of its direction.
  const bool forward = Force().relativeTorque.x > 0.0f;
  // Positive x torque is the front flip, negative the back flip, so the sign tells which banner to
  // expect.
  EXPECT_EQ(ui().FrontFlipParent->activeSelf(), forward);
  EXPECT_EQ(ui().BackFlipParent->activeSelf(), !forward);
}

TEST_F(StuntTriggerTest, EveryLevelRampIsAStuntTrigger) {
  const auto ramps = level()->gameObject().GetComponentsInChildren<game::PerformStuntInstance>();
  EXPECT_GE(ramps.size(), 4u);
}

TEST_F(StuntsTest, AStuntPerformerFiresOnce) {
  GameObject& trigger = GameObject::Create("OneShot");
  auto& performer = trigger.AddComponent<game::StuntPerformer>();
  Frames(1);
  Lift(40.0f);
  auto& collider = *player()->GetComponent<engine::Collider>();
  engine->DispatchTriggerEnter(trigger, collider);
  Frames(2);
  EXPECT_TRUE(Force().enabled());
  EXPECT_EQ(Force().relativeTorque, performer.forceToApply);
  // Besides checking for zero, this call makes sure the achievements control exists before the
  // stunt completes.
  ASSERT_EQ(StuntsCounted(), 0);
  Frames(62);
  EXPECT_TRUE(performer.stuntCompletedFlag);
  EXPECT_EQ(StuntsCounted(), 1);
  EXPECT_FALSE(Force().enabled());
  EXPECT_FLOAT_EQ(camera->rotationDamping, baseRotation);
  engine->DispatchTriggerEnter(trigger, collider);
  Frames(62);
  EXPECT_FALSE(Force().enabled());
  // The count is checked along with the torque because a second run could have switched its torque
  // off again by now.
  EXPECT_EQ(StuntsCounted(), 1);
}

}  // namespace
