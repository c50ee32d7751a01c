/*
 * Covers the car's rocket and shield, breakable props, the return to the start pose, self-righting
 * with the reset button, and the power-up pads. The first groups build bare objects by hand and
 * call the components directly; the later ones load the real level and act on the player's car.
 * Powers run from an offer to a button and from there to a rocket or a raised shield, with a timer
 * that takes them away. Waits are set just short of or just past such a timer, so changing a
 * duration in the game means changing the waits here.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "combat/ai/AIGroup.h"
#include "combat/effects/BreakWindow.h"
#include "combat/pickups/PowerUpPad.h"
#include "combat/vehicle/CarController.h"
#include "combat/vehicle/ResetPositionOnEnable.h"
#include "combat/vehicle/ShieldController.h"
#include "combat/weapons/rocketController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/GameplayFixture.h"

using engine::GameObject;

namespace {

// ---- the rocket and the shield ----

class CarControllerTest : public EngineTest {
 protected:
  // Builds a controller with only the objects these tests need. Both buttons start hidden, so a
  // visible one proves that an offer was made.
  void SetUp() override {
    EngineTest::SetUp();
    car = &GameObject::Create("Car").AddComponent<game::CarController>();
    car->RocketButton = &GameObject::Create("RocketButton");
    car->ShieldButton = &GameObject::Create("ShieldButton");
    car->RocketButton->SetActive(false);
    car->ShieldButton->SetActive(false);
    rocketTemplate = GameObject::CreateTemplate("Rocket");
    // The controller is handed the bare pointer; the fixture's shared pointer keeps the template
    // alive for the whole test.
    car->rocket = rocketTemplate.get();
    car->rocketinstiatepos = &GameObject::Create("RocketPos", &car->gameObject());
    car->rocketinstiatepos->transform().SetPosition({0.0f, 1.0f, 2.0f});
    car->lookat = &GameObject::Create("LookAt");
    // Differs from the launch position only in x, so a rocket aimed correctly must face exactly
    // along +x.
    car->lookat->transform().SetPosition({10.0f, 1.0f, 2.0f});
  }

  game::CarController* car = nullptr;
  std::shared_ptr<GameObject> rocketTemplate;
};

TEST_F(CarControllerTest, ARocketOfferLastsTenSecondsAndARenewedOfferStartsThemOver) {
  car->showRocketButton();
  Seconds(6.0);
  car->showRocketButton();
  // 15.5 s after the first offer but 9.5 s after the second. Had the first timer kept running, it
  // would have taken the rocket away at 10 s, 4 s into the renewed offer.
  Seconds(9.5);
  EXPECT_TRUE(car->HasRocket);
  EXPECT_TRUE(car->RocketButton->activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(car->HasRocket);
  EXPECT_FALSE(car->RocketButton->activeSelf());
}

TEST_F(CarControllerTest, FiringLaunchesOneRocketAtTheAimPointAndHidesTheButton) {
  car->showRocketButton();
  car->FireRocket();
  EXPECT_FALSE(car->HasRocket);
  EXPECT_FALSE(car->RocketButton->activeSelf());
  // The launched copy may carry the "(Clone)" suffix or the plain name; either is accepted.
  GameObject* rocket = engine::FindGameObject("Rocket(Clone)");
  if (!rocket) rocket = engine::FindGameObject("Rocket");
  ASSERT_NE(rocket, nullptr);
  EXPECT_NEAR(rocket->transform().position().y, 1.0f, 1e-4f);
  // The dot product of two unit vectors reaches 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(rocket->transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
}

TEST_F(CarControllerTest, TheShieldButtonRaisesTheShieldForTenSeconds) {
  GameObject& shield = GameObject::Create("Shield");
  shield.AddComponent<game::ShieldController>();
  shield.SetActive(false);
  car->Shield = &shield;
  car->showShieldButton();
  ASSERT_TRUE(car->ShieldButton->activeSelf());
  // This is the call that uses the offer: besides hiding the button it switches the shield on and
  // sets the active flag.
  car->HideShieldButton();
  EXPECT_FALSE(car->ShieldButton->activeSelf());
  EXPECT_TRUE(car->IsSheildActive);
  EXPECT_TRUE(shield.activeSelf());
  Seconds(10.2);
  EXPECT_FALSE(car->IsSheildActive);
  EXPECT_FALSE(shield.activeSelf());
}

// ---- breakable props ----

struct BreakCase {
  const char* tag;
  bool breaks;
  bool intactLookHidden;  // the separate intact renderer (player) or the prop's own (enemy)
};

class BreakWindowTest : public EngineTest, public ::testing::WithParamInterface<BreakCase> {};

// Gives the prop two looks, its own renderer and a separate intact child, because which one is
// hidden depends on the tag of whatever hits it.
TEST_P(BreakWindowTest, OnlyPlayersAndEnemiesBreakIt) {
  GameObject& prop = GameObject::Create("Window");
  prop.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  auto& ownLook = prop.AddComponent<engine::MeshRenderer>();
  auto& window = prop.AddComponent<game::BreakWindow>();
  GameObject& intact = GameObject::Create("Intact", &prop);
  auto& intactLook = intact.AddComponent<engine::MeshRenderer>();
  window.meshRenderer = &intactLook;
  GameObject& shards = GameObject::Create("Shards");
  shards.SetActive(false);
  window.breakAbleObject = &shards;
  GameObject& hitter = GameObject::Create("Hitter");
  hitter.tag = GetParam().tag;
  auto& hitterBox = hitter.AddComponent<engine::BoxCollider>();
  // Turns false once the prop is destroyed, so the end of the test can ask about it without
  // touching a dead object.
  const engine::Ref<GameObject> propRef(&prop);
  Frames(1);

  // Delivers the contact directly; neither object has to be moved into the other.
  engine->DispatchTriggerEnter(prop, hitterBox);
  Frames(1);
  EXPECT_EQ(shards.activeSelf(), GetParam().breaks);
  const bool player = std::string(GetParam().tag) == "Player";
  // For the player the intact child is checked, otherwise the prop's own renderer. A companion
  // breaks nothing, so there the prop's own look must still be enabled.
  EXPECT_EQ(!(player ? intactLook : ownLook).enabled(), GetParam().intactLookHidden);
  // Just past the 8 s after which a broken prop is removed; an unbroken one must still exist.
  Seconds(8.2);
  EXPECT_EQ(!propRef, GetParam().breaks);
}

INSTANTIATE_TEST_SUITE_P(Tags, BreakWindowTest,
                         ::testing::Values(BreakCase{"Player", true, true},
                                           BreakCase{"Enemy", true, true},
                                           BreakCase{"Companion", false, false}),
                         [](const ::testing::TestParamInfo<BreakCase>& param) {
                           // The tag becomes the end of the test's name, so tags must be unique
                           // and hold only characters GoogleTest allows in names.
                           return std::string(param.param.tag);
                         });

// ---- back to the start pose ----

class ResetPositionOnEnableTest : public EngineTest {};

TEST_F(ResetPositionOnEnableTest, SwitchingTheVehicleOffAndOnPutsItBackWhereTheLevelPlacedIt) {
  GameObject& car = GameObject::Create("Car");
  car.transform().SetPosition({3.0f, 1.0f, 4.0f});
  car.AddComponent<game::ResetPositionOnEnable>();
  // The start pose has to be recorded by the end of this frame, before the test moves the car
  // away.
  Frames(1);
  car.transform().SetPosition({50.0f, 1.0f, -20.0f});
  car.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  car.SetActive(false);
  // No frame runs before the checks, so the pose must be restored within this call.
  car.SetActive(true);
  EXPECT_NEAR(glm::distance(car.transform().position(), glm::vec3(3.0f, 1.0f, 4.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(car.transform().up().y, 1.0f, 1e-4f);
}

// ---- a car on its side, in the real level ----

class SelfRightingTest : public GameplayTest {
 protected:
  // Keeps the car's place on the map but lifts it to 1.2 and turns it to a heading of 30 degrees,
  // the value the reset button test reads back. Velocities are left as they are.
  static void LayOnSide(GameObject& car, float rollDegrees) {
    const glm::vec3 at = car.transform().position();
    car.transform().SetEulerAngles({0.0f, 30.0f, rollDegrees});
    car.transform().SetPosition({at.x, 1.2f, at.z});
  }

  // The level's car a second after the level has loaded; null if it did not.
  GameObject* SettledCar() {
    if (!LoadGamePlay()) return nullptr;
    Seconds(1.0);
    return player();
  }
};

TEST_F(SelfRightingTest, ACarOnItsSideOrRoofIsBackOnItsWheelsWithinFiveSeconds) {
  for (float roll : {90.0f, -90.0f, 180.0f}) {
    // Loaded afresh for each roll so that no attempt inherits the last one's state; the car has to
    // be fetched again after it.
    ASSERT_TRUE(LoadGamePlay());
    GameObject* car = player();
    ASSERT_NE(car, nullptr);
    Seconds(1.0);
    LayOnSide(*car, roll);
    Seconds(5.0);
    // The y of the up vector is the cosine of the tilt: 0 on the side, -1 on the roof. Above 0.9
    // means less than about 26 degrees off upright.
    EXPECT_GT(car->transform().up().y, 0.9f) << "roll " << roll;
  }
}

TEST_F(SelfRightingTest, TheResetButtonSetsTheCarOnItsWheelsNearbyAndKeepsItsHeading) {
  GameObject* car = SettledCar();
  ASSERT_NE(car, nullptr);
  LayOnSide(*car, 180.0f);
  const glm::vec3 before = car->transform().position();
  auto* button = engine::FindGameObject("btnResetCar")->GetComponent<engine::Button>();
  ASSERT_TRUE(button && button->Press());
  // Read without running a frame, so the press itself must right the car and not the slower
  // self-righting.
  EXPECT_GT(car->transform().up().y, 0.99f);
  EXPECT_LT(glm::distance(car->transform().position(), before), 20.0f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 30.0f, 1.0f);
  engine::NavMeshHit hit;
  // Drivable means that the navigation mesh has a point within 2 units of the car.
  EXPECT_TRUE(engine::NavMesh::SamplePosition(car->transform().position(), 2.0f, hit));
  // Only the reset is expected to log this text, which lets the tests tell it from self-righting.
  EXPECT_TRUE(engine::Log::CapturedContains("set back on its wheels"));
}

// A flip that comes down on the roof waits for a wheel on the ground; the righting must not
// wait for the stunt, or the car lies there until the wedged-car reset.
TEST_F(SelfRightingTest, ACarLeftOnItsRoofByAStuntIsRightedAndTheStuntEnds) {
  GameObject* car = SettledCar();
  ASSERT_NE(car, nullptr);
  controller()->Flip(100000);
  Seconds(1.0);  // the torque is spent; the stunt now waits for the landing
  ASSERT_TRUE(controller()->inStuntState);
  LayOnSide(*car, 180.0f);
  auto* body = car->GetComponent<engine::Rigidbody>();
  // Stops the motion left over from the flip, so the car can't roll back onto its wheels by
  // momentum alone.
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  Seconds(2.0);
  EXPECT_GT(car->transform().up().y, 0.9f);
  EXPECT_FALSE(controller()->inStuntState);
  EXPECT_FALSE(engine::Log::CapturedContains("set back on its wheels")) << "righted, not reset";
}

// Nobody presses the reset: a car that has fallen out of the arena comes back by itself.
TEST_F(SelfRightingTest, ACarFallenOutOfTheArenaIsBroughtBackWithinFourSeconds) {
  GameObject* car = SettledCar();
  ASSERT_NE(car, nullptr);
  // Moved sideways off the arena at normal height, with no button press to follow.
  car->transform().SetPosition({400.0f, 1.2f, 0.0f});
  Seconds(4.0);
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(car->transform().position(), 2.0f, hit));
  EXPECT_TRUE(engine::Log::CapturedContains("set back on its wheels"));
}

// Thrown far out of the arena, the reset still brings the car back to drivable ground.
TEST_F(SelfRightingTest, TheResetBringsACarFarOutsideTheArenaBackOntoTheDrivableGround) {
  GameObject* car = SettledCar();
  ASSERT_NE(car, nullptr);
  // Some 850 units from the origin, over twice as far as in the test before. There is no wait
  // after the press, so the car must be back as soon as it returns.
  car->transform().SetPosition({600.0f, 1.2f, 600.0f});
  auto* button = engine::FindGameObject("btnResetCar")->GetComponent<engine::Button>();
  ASSERT_TRUE(button && button->Press());
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(car->transform().position(), 2.0f, hit));
}

}  // namespace

namespace {

// ---- breakable props in the arenas ----

class BreakablePropTest : public GameplayTest {};

TEST_F(BreakablePropTest, EveryArenaHasPropsTheCarSmashesThroughThatClearAway) {
  for (int environment = 0; environment < 4; ++environment) {
    SCOPED_TRACE(environment);
    GameplaySelection selection;
    selection.mode = 2;
    selection.environment = environment;
    ASSERT_TRUE(LoadGamePlay(selection));
    // With the AI groups off, no enemy can break the prop first or get in the car's way.
    for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
      group->gameObject().SetActive(false);
    const auto props = engine::FindObjectsOfType<game::BreakWindow>();
    ASSERT_GE(props.size(), 4u);
    GameObject& prop = props.front()->gameObject();
    const engine::Ref<GameObject> propRef(&prop);
    GameObject* broken = prop.FindChild("broken");
    ASSERT_TRUE(broken && !broken->activeSelf());

    // Head for it from 12 units away at 12 m/s.
    GameObject& car = *player();
    const glm::vec3 at = prop.transform().position();
    // Points from the prop towards the origin, so the car starts on the outer side and drives
    // inwards. For a prop at (30, 0, 40) it is (-0.6, 0, -0.8), and the car starts at x = 37.2, z
    // = 49.6. The prop must not stand at the origin, where there is no direction to normalize.
    const glm::vec3 ahead = glm::normalize(glm::vec3(-at.x, 0.0f, -at.z));
    car.transform().SetPosition({at.x - ahead.x * 12.0f, 0.3f, at.z - ahead.z * 12.0f});
    car.transform().SetRotation(glm::quatLookAtLH(ahead, glm::vec3(0, 1, 0)));
    car.GetComponent<engine::Rigidbody>()->SetVelocity(ahead * 12.0f);
    // The 12 units take about one second, which leaves another for driving on through.
    Seconds(2.0);
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_FALSE(prop.GetComponent<engine::MeshRenderer>()->enabled());
    // Distance past the prop along the heading: it starts at -12 and would stay below zero if the
    // prop stopped the car.
    EXPECT_GT(glm::dot(car.transform().position() - at, ahead), 2.0f) << "the car went through";
    // Together with the run-up this leaves about 9 s after the hit, enough for the removal after 8
    // s.
    Seconds(8.0);
    EXPECT_FALSE(propRef);
  }
}

}  // namespace

namespace {

// ---- the power-up pads ----

class PowerUpPadTest : public GameplayTest {
 protected:
  // Loads the level once per test, without opponents. If an ASSERT fails here, GoogleTest skips
  // the test body, so the tests can use powers without checking it.
  void SetUp() override {
    GameplayTest::SetUp();
    GameplaySelection selection;
    selection.mode = 2;
    ASSERT_TRUE(LoadGamePlay(selection));
    for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
      group->gameObject().SetActive(false);
    Frames(2);
    powers = player()->GetComponent<game::CarController>();
    ASSERT_NE(powers, nullptr);
  }

  // Returns the first pad of the kind. When there is none the failure is recorded first; the pad
  // returned then only satisfies the reference return type.
  game::PowerUpPad& Pad(game::PowerUpPad::Kind kind) {
    for (game::PowerUpPad* pad : engine::FindObjectsOfType<game::PowerUpPad>())
      if (pad->kind == kind) return *pad;
    ADD_FAILURE() << "no pad";
    return *engine::FindObjectOfType<game::PowerUpPad>();
  }

  // Sends the pad the contact with the car's collider without moving the car, so a pass can be
  // repeated at will.
  void DriveOver(game::PowerUpPad& pad) {
    engine->DispatchTriggerEnter(pad.gameObject(), *player()->GetComponent<engine::Collider>());
    Frames(1);
  }

  // Stops at the first condition that fails: a missing or hidden button counts as not pressed, as
  // a player could not reach it either.
  static bool Press(const engine::Ref<GameObject>& button) {
    return button && button->activeInHierarchy() && button->GetComponent<engine::Button>()->Press();
  }

  game::CarController* powers = nullptr;
};

TEST_F(PowerUpPadTest, TheRocketPadOffersARocketThatItsButtonFiresAndComesBackLater) {
  game::PowerUpPad& pad = Pad(game::PowerUpPad::Kind::Rocket);
  ASSERT_FALSE(ui().RocketButton->activeSelf());
  DriveOver(pad);
  EXPECT_TRUE(powers->HasRocket);
  // A taken pad only hides its renderer; the object stays, which is why it can be driven over
  // again below.
  EXPECT_FALSE(pad.GetComponent<engine::MeshRenderer>()->enabled());
  ASSERT_TRUE(Press(ui().RocketButton));
  Frames(1);
  EXPECT_EQ(engine::FindObjectsOfType<game::rocketController>().size(), 1u);
  EXPECT_FALSE(ui().RocketButton->activeSelf());
  EXPECT_FALSE(powers->HasRocket);
  // Taken: a second pass offers nothing until the pad is back.
  DriveOver(pad);
  EXPECT_FALSE(powers->HasRocket);
  // Just past the 30 s the pad stays away. The pass made while it was empty must not have put off
  // its return.
  Seconds(30.5);
  EXPECT_TRUE(pad.GetComponent<engine::MeshRenderer>()->enabled());
  DriveOver(pad);
  EXPECT_TRUE(ui().RocketButton->activeSelf());
}

TEST_F(PowerUpPadTest, TheShieldPadOffersAShieldThatItsButtonRaisesForTenSeconds) {
  DriveOver(Pad(game::PowerUpPad::Kind::Shield));
  ASSERT_TRUE(Press(ui().ShieldButton));
  EXPECT_FALSE(ui().ShieldButton->activeSelf());
  EXPECT_TRUE(powers->IsSheildActive);
  // Checked before the shield is used, since the reference can be empty.
  ASSERT_TRUE(powers->Shield);
  EXPECT_TRUE(powers->Shield->activeSelf());
  // Just past the shield's ten seconds, counted from the press and not from the pad.
  Seconds(10.3);
  EXPECT_FALSE(powers->IsSheildActive);
  EXPECT_FALSE(powers->Shield->activeSelf());
}

}  // namespace
