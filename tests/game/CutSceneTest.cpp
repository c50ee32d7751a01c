/*
 * Checks what a car entering a cut-scene trigger sets off: whether the waiting enemy group is
 * enabled, whether a camera shot starts and in which style, and how the game's pace returns
 * afterwards. SetUp() builds the trigger with a hidden camera and a sleeping group; Car() then
 * puts a body inside and runs two frames, so a test can look at the outcome as soon as it returns.
 * Shots slow the engine's global Time, so the real seconds passed to Seconds() have to be
 * multiplied by the time scale to get game time.
 */
#include <glm/geometric.hpp>

#include "combat/ai/AIGroup.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LookAtConstraint.h"
#include "gameplay/arena/CutSceneCameraController.h"
#include "gameplay/arena/CutSceneCameraInit.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// NoVehicle: a body tagged "Player" without a vehicle controller.
enum class Driver { Player, Enemy, FirstEnemy, Boss, NoVehicle };

// A trigger 30 units wide at the origin with its shot camera and one waiting spawn group, and a
// registry holding the boss bar.
class CutSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registry =
        &GameObject::Create("GameObjectsContainer").AddComponent<game::GameObjectsContainer>();
    bossBar = &GameObject::Create("bossComingBar");
    bossBar->SetActive(false);
    registry->ui.bossComingBar = bossBar;

    auto& zone = GameObject::Create("CutScene0");
    zone.AddComponent<BoxCollider>().SetSize({30.0f, 6.0f, 30.0f});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    init = &zone.AddComponent<game::CutSceneCameraInit>();
    cameraObject = &GameObject::Create("cameraObject", &zone);
    auto& aim = GameObject::Create("lookAtConstraint", cameraObject);
    camera = &aim.AddComponent<Camera>();
    constraint = &aim.AddComponent<LookAtConstraint>();
    // An empty source makes index 0 exist; after a shot starts, the entry test expects the car in
    // that slot.
    constraint->AddSource({});
    shot = &cameraObject->AddComponent<game::CutSceneCameraController>();
    shot->lookAtConstraint = constraint;
    // The camera starts hidden, so finding it active later means that the trigger started a shot.
    cameraObject->SetActive(false);
    init->cameraObject = cameraObject;

    group = &GameObject::Create("AIGroup0");
    group->AddComponent<game::AIGroup>().m_EnableSpawning = false;
    group->SetActive(false);
    init->EnemyInstantiatorToEnable.emplace_back(group->GetComponent<game::AIGroup>());
  }

  // A car that appears at `at` (the trigger's centre is the origin); the next physics step
  // sees it enter.
  GameObject& Car(Driver driver, glm::vec3 at) {
    // The position is set before the body and collider are added, so the car appears in place
    // instead of travelling there. Gravity is off to keep it at that height without a floor. For
    // NoVehicle the `vehicle` member stays null, and tests must allow for that.
    auto& car = GameObject::Create("Car");
    car.transform().localPosition = at;
    car.tag = driver == Driver::Player || driver == Driver::NoVehicle ? "Player" : "Enemy";
    car.AddComponent<Rigidbody>().SetUseGravity(false);
    car.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 4.0f});
    if (driver != Driver::NoVehicle) vehicle = &car.AddComponent<vehicle::VehicleController>();
    if (driver == Driver::Boss || driver == Driver::FirstEnemy) {
      auto& references = car.AddComponent<game::EnemiesShootingReferences>();
      references.isBoss = driver == Driver::Boss;
      references.isFirstEnemy = driver == Driver::FirstEnemy;
    }
    Frames(2);
    return car;
  }

  game::GameObjectsContainer* registry = nullptr;
  GameObject* bossBar = nullptr;
  game::CutSceneCameraInit* init = nullptr;
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  LookAtConstraint* constraint = nullptr;
  game::CutSceneCameraController* shot = nullptr;
  GameObject* group = nullptr;
  vehicle::VehicleController* vehicle = nullptr;
};

// One way of entering the trigger and the outcome expected from it. `closeUp` matters just where
// `shot` is true, because the test returns early otherwise.
struct EntryCase {
  const char* name;
  Driver driver;
  float distance;  // from the trigger's centre
  bool enablesGroups;
  bool shot;
  bool closeUp;
  bool bossBarShown;
};

class CutSceneEntryTest : public CutSceneTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CutSceneEntryTest, EntryEnablesGroupsAndPicksTheShot) {
  const EntryCase& c = GetParam();
  GameObject& car = Car(c.driver, {c.distance, 0.0f, 0.0f});
  EXPECT_EQ(group->activeSelf(), c.enablesGroups);
  EXPECT_EQ(cameraObject->activeSelf(), c.shot);
  EXPECT_EQ(bossBar->activeSelf(), c.bossBarShown);
  if (vehicle) {
    EXPECT_EQ(vehicle->cutScenePlayed, c.shot);
  }
  if (!c.shot) return;
  EXPECT_TRUE(vehicle->cutScenePlayed);
  EXPECT_EQ(shot->isPlayer, c.driver == Driver::Player);
  EXPECT_EQ(shot->isBoss, c.driver == Driver::Boss);
  EXPECT_EQ(shot->isFirstEnemy, c.driver == Driver::FirstEnemy);
  EXPECT_EQ(constraint->GetSource(0).sourceObject.get(), &car);
  // A close-up fills the screen. The small picture is a quarter of the width and centred, since
  // 0.375 + 0.25 + 0.375 = 1, and it spans 0.6 to 0.85 of the height.
  const Rect expected = c.closeUp ? Rect{0.0f, 0.0f, 1.0f, 1.0f} : Rect{0.375f, 0.6f, 0.25f, 0.25f};
  EXPECT_EQ(camera->rect, expected);
  EXPECT_FLOAT_EQ(Time::timeScale(), c.closeUp ? 0.2f : 0.8f);
  // The physics step shrinks with the time scale: 0.02 x 0.2 = 0.004 and 0.02 x 0.8 = 0.016. That
  // keeps 50 steps per real second, so slow motion stays smooth.
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.closeUp ? 0.004f : 0.016f);
}

// The box reaches 15 units from its centre, so the cars at 10 and 10.5 are inside it and still too
// far away for a shot. The player wakes the group even from there, while a boss at that distance
// does not bring up its bar. Enemies do not wake the group at any distance tried here.
INSTANTIATE_TEST_SUITE_P(
    Drivers, CutSceneEntryTest,
    ::testing::Values(EntryCase{"Player", Driver::Player, 3.0f, true, true, true, false},
                      EntryCase{"PlayerTenAway", Driver::Player, 10.0f, true, false, false, false},
                      EntryCase{"Enemy", Driver::Enemy, 3.0f, false, true, false, false},
                      EntryCase{"FirstEnemy", Driver::FirstEnemy, 3.0f, false, true, true, false},
                      EntryCase{"Boss", Driver::Boss, 3.0f, false, true, true, true},
                      EntryCase{"BossTenAway", Driver::Boss, 10.5f, false, false, false, false},
                      EntryCase{"NoVehicle", Driver::NoVehicle, 3.0f, false, false, false, false}),
    [](const ::testing::TestParamInfo<EntryCase>& param) { return param.param.name; });

TEST_F(CutSceneTest, CloseUpRunsOneGameSecondInSlowMotionThenRestoresThePace) {
  Car(Driver::Player, {2.0f, 0.0f, 0.0f});
  ASSERT_TRUE(cameraObject->activeSelf());
  Seconds(4.5);  // 0.9 s of game time at 0.2
  EXPECT_TRUE(cameraObject->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  // 5.5 real seconds in total; the one game second at 0.2 was used up after 5.
  Seconds(1.0);
  EXPECT_FALSE(cameraObject->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(CutSceneTest, PictureInPictureRestoresThePaceAfterASecondAndClosesTwoLater) {
  Car(Driver::Enemy, {2.0f, 0.0f, 0.0f});
  ASSERT_TRUE(cameraObject->activeSelf());
  // 1.3 x 0.8 = 1.04 game seconds, just past the point at 1.25 real seconds where the pace returns
  // to normal.
  Seconds(1.3);  // a little over 1 s of game time at 0.8
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_TRUE(cameraObject->activeSelf());
  // The picture closes two seconds after the pace returned, at 1.25 + 2 = 3.25; the test is now at
  // 3.3.
  Seconds(2.0);
  EXPECT_FALSE(cameraObject->activeSelf());
}

TEST_F(CutSceneTest, AVehicleGetsOneShotPerLife) {
  GameObject& car = Car(Driver::Enemy, {2.0f, 0.0f, 0.0f});
  Seconds(4.0);
  ASSERT_FALSE(cameraObject->activeSelf());
  // At z = -60 the car is far outside the box, which ends at -15. The two frames let the trigger
  // see it leave, so the move back counts as a new entry.
  car.transform().SetPosition({2.0f, 0.0f, -60.0f});
  Frames(2);
  car.transform().SetPosition({2.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_FALSE(cameraObject->activeSelf());
}

}  // namespace
