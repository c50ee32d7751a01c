/*
 * Drives cars built from the vehicle templates over a flat physics ground and checks speed,
 * heading, wheel contact, nitrous, dents and log lines. Most tests park a car first so that it
 * starts at rest, then write to its input, step simulated time and read the controller or the
 * rigidbody. Simulated results are mostly held to ranges, while values carried over from the
 * vehicle data are compared exactly. The last part writes faulty vehicle files to a folder of its
 * own and expects a null template and a log line that names the fault.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "support/EngineFixture.h"

using namespace engine;
using vehicle::VehicleController;
using vehicle::VehicleTemplates;

namespace {

class VehicleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& ground = GameObject::Create("Ground");
    // A box one unit thick centred at -0.5 has its top at y = 0, so heights in the tests read
    // directly as height above the ground. It reaches 200 units from the origin each way, which
    // limits how far a test may drive.
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
  }

  // Clones a template and places the clone; the original is let go on return, so the car must not
  // depend on it. A missing template is reported with EXPECT because a gtest ASSERT cannot be used
  // in a function that returns a value.
  VehicleController& Spawn(const std::string& name, glm::vec3 position, float yaw = 0.0f) {
    auto original = VehicleTemplates::Create(name);
    EXPECT_NE(original, nullptr);
    auto& car = Instantiate(*original);
    car.transform().localPosition = position;
    car.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    return *car.GetComponent<VehicleController>();
  }

  // A car that has settled on its wheels.
  VehicleController& Parked(const std::string& name = "Sedan", glm::vec3 at = glm::vec3(0.0f)) {
    // The car starts 0.3 above the requested spot and drops, and the 1.5 seconds let the
    // suspension come to rest before a test measures anything.
    auto& car = Spawn(name, at + glm::vec3(0.0f, 0.3f, 0.0f));
    Seconds(1.5);
    return car;
  }

  // Degrees from +z, growing toward +x: a forward of (1, 0, 0) gives 90 and (-1, 0, 0) gives -90.
  // The result wraps at 180, so a car that has turned 190 degrees to the right reads as -170.
  static float Heading(const VehicleController& car) {
    const glm::vec3 forward = car.transform().forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
  }
};

TEST_F(VehicleTest, SettlesOnItsWheelsWithTheBodyLevel) {
  auto& car = Parked();
  for (WheelCollider* wheel : car.wheels())
    EXPECT_TRUE(wheel->isGrounded()) << wheel->gameObject().name;
  EXPECT_EQ(car.wheels().size(), 4u);
  // The y of the up vector is the cosine of the tilt, so 0.999 allows about 2.6 degrees. The
  // looser limits in other tests work the same way: 0.99 is about 8 degrees and 0.95 about 18.
  EXPECT_GT(car.transform().up().y, 0.999f);
  const float y = car.transform().position().y;
  EXPECT_GT(y, -0.2f);
  EXPECT_LT(y, 0.3f);
  EXPECT_LT(glm::length(car.GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(VehicleTest, AcceleratesStraightAheadAndHoldsItsTopSpeed) {
  auto& car = Parked();
  car.tuning.topSpeedKmh = 60.0f;
  car.input.throttle = 1.0f;
  Seconds(2.0);
  const float early = car.forwardSpeed();
  EXPECT_GT(early, 5.0f);
  // At 60 km/h, or 16.7 m/s, twelve seconds cover 200 m at most, which is where the ground ends. A
  // longer run or a higher top speed needs a larger ground.
  Seconds(10.0);
  EXPECT_GT(car.transform().position().z, 50.0f);
  EXPECT_NEAR(car.transform().position().x, 0.0f, 0.5f);
  EXPECT_NEAR(car.forwardSpeed() * 3.6f, 60.0f, 3.0f);
  EXPECT_GT(car.transform().up().y, 0.99f);
}

TEST_F(VehicleTest, ReversesWithNegativeThrottle) {
  auto& car = Parked();
  car.input.throttle = -1.0f;
  Seconds(2.0);
  EXPECT_LT(car.forwardSpeed(), -3.0f);
  EXPECT_LT(car.transform().position().z, -2.0f);
}

struct SteerCase {
  const char* name;
  float steering;
  // Expected sign of the heading, with 0 standing for straight ahead.
  float headingSign;
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, HeadingTurnsTowardTheSteeredSide) {
  auto& car = Parked();
  car.input.throttle = 0.5f;
  car.input.steering = GetParam().steering;
  // Long enough to turn well past 20 degrees, but a much longer run could carry the heading past
  // 180, where its sign flips.
  Seconds(2.5);
  const float heading = Heading(car);
  // Multiplying by the sign lets one bound serve both sides: a left turn to -35 gives -35 * -1 =
  // 35, which passes, while a turn to the wrong side comes out negative. Zero would make the
  // product useless, so the straight case has its own check.
  if (GetParam().headingSign == 0.0f)
    EXPECT_NEAR(heading, 0.0f, 1.0f);
  else
    EXPECT_GT(heading * GetParam().headingSign, 20.0f) << heading;
  EXPECT_GT(car.transform().up().y, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Sides, SteeringTest,
                         ::testing::Values(SteerCase{"Right", 1.0f, 1.0f},
                                           SteerCase{"Left", -1.0f, -1.0f},
                                           SteerCase{"Straight", 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& param) {
                           // This becomes part of the test's name, so it has to be unique and made
                           // of characters gtest accepts there, without spaces or dashes.
                           return param.param.name;
                         });

TEST_F(VehicleTest, BrakesToAStopAndStays) {
  auto& car = Parked();
  car.input.throttle = 1.0f;
  Seconds(3.0);
  // Without real speed first, the checks below would also pass for a car that never moved.
  ASSERT_GT(car.forwardSpeed(), 8.0f);
  car.input.throttle = 0.0f;
  car.input.brake = 1.0f;
  Seconds(3.0);
  EXPECT_LT(std::abs(car.forwardSpeed()), 0.1f);
  const float stoppedAt = car.transform().position().z;
  // The brake stays on for another second, to catch a car that creeps or starts to reverse once it
  // has stopped.
  Seconds(1.0);
  EXPECT_NEAR(car.transform().position().z, stoppedAt, 0.05f);
}

TEST_F(VehicleTest, DroppedFromAHeightLandsOnItsWheels) {
  auto& car = Spawn("Sedan", {0.0f, 4.0f, 0.0f});
  Frames(3);
  // Shows that the car really is in the air, so the contacts counted later come from the landing.
  for (WheelCollider* wheel : car.wheels()) EXPECT_FALSE(wheel->isGrounded());
  Seconds(2.5);
  int grounded = 0;
  for (WheelCollider* wheel : car.wheels()) grounded += wheel->isGrounded() ? 1 : 0;
  EXPECT_EQ(grounded, 4);
  EXPECT_LT(car.transform().position().y, 0.3f);
  EXPECT_GT(car.transform().up().y, 0.99f);
}

TEST_F(VehicleTest, NitrousDrainsWhileBoostingAndMakesTheCarFaster) {
  // Both cars run side by side in the same simulation, 20 units apart so they do not touch, and
  // differ only in the boost input.
  auto& boosted = Parked("Sedan", {-10.0f, 0.0f, 0.0f});
  auto& plain = Parked("Sedan", {10.0f, 0.0f, 0.0f});
  for (auto* car : {&boosted, &plain}) car->input.throttle = 1.0f;
  boosted.input.boost = true;
  Seconds(2.0);
  EXPECT_TRUE(boosted.isBoosting());
  // The expected level follows the tuning: at a rate of 20 per second, two seconds would leave 100
  // - 40 = 60. The tolerance of 1 covers a few steps more or less.
  EXPECT_NEAR(boosted.nitrous, 100.0f - 2.0f * boosted.tuning.nitrousPerSecond, 1.0f);
  EXPECT_EQ(plain.nitrous, 100.0f);
  EXPECT_GT(boosted.forwardSpeed(), plain.forwardSpeed() + 3.0f);

  Seconds(4.0);  // the tank runs dry
  // Boost is still requested here, so it is the empty tank that ends it. The exact zero requires
  // the level to stop there and not go below, and six seconds empty it only if the rate is at
  // least about 16.7 per second.
  EXPECT_EQ(boosted.nitrous, 0.0f);
  EXPECT_FALSE(boosted.isBoosting());
}

TEST_F(VehicleTest, PoppedTyreRidesOnItsRim) {
  auto& car = Parked();
  WheelCollider* frontLeft = car.wheels().front();
  // Takes the wheel's local position through the car's transform, which gives the height of the
  // body at that corner. Shrinking the wheel does not change it directly, so a drop means that the
  // body itself has sunk.
  const auto cornerHeight = [&] {
    return car.transform().TransformPoint(frontLeft->transform().localPosition).y;
  };
  const float before = cornerHeight();
  // The scale stands in for the lost tyre: the wheel's radius field stays as it was, and the
  // effective radius becomes 35 percent of it, so 0.4 would give 0.14.
  frontLeft->transform().localScale = glm::vec3(0.35f);
  Seconds(1.5);
  EXPECT_NEAR(frontLeft->effectiveRadius(), 0.35f * frontLeft->radius, 1e-4f);
  EXPECT_LT(cornerHeight(), before - 0.1f);
  EXPECT_GT(car.transform().right().y, 0.02f);  // leaning onto the left side
  EXPECT_TRUE(frontLeft->isGrounded());
}

TEST_F(VehicleTest, CentreOfMassIsTheRigidbodysAndMovesItsDynamics) {
  auto& car = Parked();
  auto* body = car.GetComponent<Rigidbody>();
  EXPECT_EQ(car.centerOfMass(), body->centerOfMass());
  car.SetCenterOfMass({0.0f, 0.5f, 0.0f});
  EXPECT_EQ(body->centerOfMass(), glm::vec3(0.0f, 0.5f, 0.0f));
  Seconds(1.0);
  for (WheelCollider* wheel : car.wheels()) EXPECT_TRUE(wheel->isGrounded());
  EXPECT_GT(car.transform().up().y, 0.999f);
}

TEST_F(VehicleTest, RamsDentTheBodyAndARepairRequestClearsIt) {
  auto& car = Parked();
  auto& wall = GameObject::Create("Wall");
  // The wall stands on the ground, from y = 0 to 2, with its near face at z = 24.5, straight ahead
  // of the parked car.
  wall.transform().localPosition = {0.0f, 1.0f, 25.0f};
  wall.AddComponent<BoxCollider>().SetSize({10.0f, 2.0f, 1.0f});
  car.input.throttle = 1.0f;
  Seconds(5.0);
  EXPECT_GT(car.deformation(), 0.05f);
  // A request flag that the controller takes back: one frame later it must be false again and the
  // dents gone. The throttle is still held against the wall, so waiting longer could let new dents
  // form.
  car.repairNow = true;
  Frames(1);
  EXPECT_FALSE(car.repairNow);
  EXPECT_EQ(car.deformation(), 0.0f);
}

TEST_F(VehicleTest, RemembersTheTagItWasCreatedWith) {
  auto original = VehicleTemplates::Create("Buggy");
  // The tag is set on the original before cloning and changed on the clone afterwards. The
  // controller has to report the first one, so it cannot simply read the object's present tag.
  original->tag = "Enemy";
  auto& car = Instantiate(*original);
  car.tag = "Player";
  auto& controller = *car.GetComponent<VehicleController>();
  EXPECT_EQ(controller.creationTag(), "Enemy");
  EXPECT_FALSE(controller.cutScenePlayed);
  EXPECT_EQ(controller.inputMode, vehicle::InputMode::TouchButtons);
}

// weaponController takes the component type as a template argument, so an empty component is
// enough to test the lookup.
class FakeWeapons : public Component {};

TEST_F(VehicleTest, FindsTheWeaponControllerInItsChildrenAgainOnceItIsGone) {
  auto& car = Parked();
  EXPECT_EQ(car.weaponController<FakeWeapons>(), nullptr);
  // The guns are added after a lookup that found nothing, so an empty result must not be
  // remembered as final.
  auto& mount = GameObject::Create("Guns", &car.gameObject());
  auto& first = mount.AddComponent<FakeWeapons>();
  EXPECT_EQ(car.weaponController<FakeWeapons>(), &first);
  Destroy(first);
  auto& second = mount.AddComponent<FakeWeapons>();
  // The earlier lookup returned the first component, so after this frame the controller must have
  // let go of it and searched again to find the second on the same mount.
  Frames(1);
  EXPECT_EQ(car.weaponController<FakeWeapons>(), &second);
}

TEST_F(VehicleTest, LosingItsWheelsOrBodyMidDriveIsSafe) {
  auto& car = Parked();
  car.input.throttle = 1.0f;
  Seconds(1.0);
  // Parts are taken away one at a time with the throttle still on, and time runs after each step,
  // so the controller has to update with three wheels, then without a rigidbody, and the scene
  // without the car.
  Destroy(car.wheels().front()->gameObject());
  Seconds(1.0);
  EXPECT_EQ(car.wheels().size(), 3u);
  Destroy(car.GetComponent<Rigidbody>());
  Seconds(1.0);
  Destroy(car.gameObject());
  Seconds(0.5);
  EXPECT_EQ(FindGameObject("Sedan"), nullptr);
}

TEST_F(VehicleTest, BadDrivingInputCountsAsNone) {
  auto& car = Parked();
  // A NaN makes ordered comparisons false, so it can slip through a plain range check and has to
  // be caught by itself. The steering of 40 is a proper number far outside the -1 to 1 used
  // elsewhere, and is only expected to be limited.
  car.input.throttle = std::nanf("");
  car.input.steering = 40.0f;
  Seconds(1.0);
  EXPECT_LT(std::abs(car.forwardSpeed()), 0.1f);
  EXPECT_TRUE(Log::CapturedContains("driving input that is not a number"));
  for (WheelCollider* wheel : car.wheels())
    EXPECT_LE(std::abs(wheel->steerAngle), car.tuning.maxSteerAngle);
}

// ---- templates ----

TEST_F(VehicleTest, EveryTemplateBuildsAndDrives) {
  const auto names = VehicleTemplates::Names();
  // Both the names and their order are compared, so a new vehicle in the data has to be added here
  // too.
  EXPECT_EQ(names, (std::vector<std::string>{"Sedan", "Monster", "Buggy"}));
  float x = -30.0f;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto original = VehicleTemplates::Create(name);
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->IsTemplate());
    ASSERT_NE(original->GetComponent<Rigidbody>(), nullptr);
    ASSERT_NE(original->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(original->GetComponentsInChildren<WheelCollider>().size(), 4u);
    auto& car = Instantiate(*original);
    car.transform().localPosition = {x, 0.5f, 0.0f};
    car.GetComponent<VehicleController>()->input.throttle = 1.0f;
    // Spawns at x = -30, 0 and 30, which keeps the cars in separate lanes while they all drive in
    // the same run.
    x += 30.0f;
  }
  Seconds(3.0);
  for (auto* car : FindObjectsOfType<VehicleController>()) {
    SCOPED_TRACE(car->gameObject().name);
    EXPECT_GT(car->forwardSpeed(), 4.0f);
    EXPECT_GT(car->transform().up().y, 0.98f);
  }
}

TEST_F(VehicleTest, TemplateCarriesItsDataIntoTheComponents) {
  auto original = VehicleTemplates::Create("Monster");
  ASSERT_NE(original, nullptr);
  // The numbers in this test repeat the Monster's entry in the vehicle data and must change along
  // with it.
  EXPECT_EQ(original->GetComponent<Rigidbody>()->mass(), 2600.0f);
  EXPECT_EQ(original->GetComponent<Rigidbody>()->centerOfMass(), glm::vec3(0.0f, 0.9f, 0.0f));
  EXPECT_EQ(original->GetComponent<BoxCollider>()->size(), glm::vec3(2.4f, 1.2f, 4.6f));
  const auto& tuning = original->GetComponent<VehicleController>()->tuning;
  EXPECT_EQ(tuning.engineForce, 16000.0f);
  EXPECT_EQ(tuning.drive, vehicle::DriveWheels::All);
  EXPECT_EQ(tuning.topSpeedKmh, 130.0f);
  auto* wheel = original->FindChild("WheelRR")->GetComponent<WheelCollider>();
  EXPECT_EQ(wheel->radius, 0.75f);
  EXPECT_EQ(wheel->suspensionSpring, 80000.0f);
  EXPECT_EQ(wheel->transform().localPosition, glm::vec3(1.25f, 1.0f, -1.6f));
}

// Holds bare pointers, so the strings behind them must live until the last case has run.
struct BadEntryCase {
  const char* name;
  const char* json;
  const char* logLine;
};

class BadTemplateTest : public VehicleTest, public ::testing::WithParamInterface<BadEntryCase> {
 protected:
  void TearDown() override {
    // Runs even when the test stops early; removing a folder that does not exist is not an error.
    std::filesystem::remove_all(dir_);
    VehicleTest::TearDown();
  }
  // One folder per case and process: CTest runs the cases in parallel.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() /
      ("vehicle-templates-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
};

TEST_P(BadTemplateTest, IsRefusedWithALineNamingTheFault) {
  std::filesystem::create_directories(dir_);
  // The stream is a temporary that closes at the end of this statement, so the whole file is
  // written before Create reads it. It would not create the folder itself, hence the step before.
  std::ofstream(dir_ / "vehicles.json") << GetParam().json;
  Resources::SetAssetsDir(dir_);  // the engine of the next test reads the real assets again
  EXPECT_EQ(VehicleTemplates::Create("Bad"), nullptr);
  EXPECT_TRUE(Log::CapturedContains(GetParam().logLine)) << GetParam().logLine;
}

constexpr const char* kWheel =
    R"({"position": [0, 0.4, 1], "radius": 0.3, "suspensionDistance": 0.2})";

// Wraps the fields in a list with one vehicle named Bad. The comma after the name is already
// there, so the fields must not be empty, start with a comma or end with one.
std::string Entry(const std::string& fields) {
  return std::string(R"({"vehicles": [{"name": "Bad", )") + fields + "}]}";
}

// Everything but the mass.
const std::string kGood =
    std::string(R"("centerOfMass": [0, 0.3, 0], )") +
    R"("body": {"size": [1.6, 0.6, 3], "center": [0, 0.6, 0]}, "engineForce": 4000, )" +
    R"("brakeForce": 6000, "maxSteerAngle": 30, "topSpeedKmh": 140, )";
const std::string kWheels = std::string(R"("wheels": [)") + kWheel + "]";

// The empty wheel list is a fault as well, so this case also requires the mass to be checked
// before the wheels.
const std::string kMissingMass = Entry(R"("centerOfMass": [0, 0, 0], "wheels": [])");
// kGood ends with a comma, so another field has to follow it. Only the sign of the mass is wrong
// here, which keeps the expected log line unambiguous.
const std::string kNegativeMass = Entry(kGood + R"("mass": -5, )" + kWheels);
const std::string kMassed = kGood + R"("mass": 900, )";
// Two numbers where three are needed. The body and the driving figures are left out too, so the
// vector has to be refused before their absence is reported.
const std::string kShortVector =
    Entry(std::string(R"("mass": 900, "centerOfMass": [0, 0.3], )") + kWheels);
const std::string kNoWheels = Entry(kMassed + R"("wheels": [])");
// The radius is text, so the fault sits inside a wheel and not in the vehicle's own fields.
const std::string kBadWheel = Entry(
    kMassed + R"("wheels": [{"position": [0, 0, 1], "radius": "big", "suspensionDistance": 1}])");
const std::string kBadDrive = Entry(kMassed + R"("drive": "sideways", )" + kWheels);
const std::string kUnknown = R"({"vehicles": [{"name": "Other"}]})";
// Here \"vehicles\" is an object keyed by name, which must be refused even though the key Bad is
// in it.
const std::string kNotAList = R"({"vehicles": {"Bad": {}}})";

// The c_str() pointers stay valid because the strings are constants at namespace scope; a
// temporary such as Entry(...).c_str() would leave them dangling. Each expected text is only a
// part of the log line, so the wording around it may change.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadTemplateTest,
    ::testing::Values(
        BadEntryCase{"MissingMass", kMissingMass.c_str(), "'Bad' is malformed: \"mass\""},
        BadEntryCase{"NegativeMass", kNegativeMass.c_str(), "\"mass\" must be a positive number"},
        BadEntryCase{"ShortVector", kShortVector.c_str(), "\"centerOfMass\" must be three numbers"},
        BadEntryCase{"NoWheels", kNoWheels.c_str(), "\"wheels\" must be"},
        BadEntryCase{"BadWheel", kBadWheel.c_str(), "\"radius\" must be a number"},
        BadEntryCase{"BadDrive", kBadDrive.c_str(), "\"drive\" must be"},
        BadEntryCase{"Unknown", kUnknown.c_str(), "there is no vehicle named 'Bad'"},
        BadEntryCase{"NotAList", kNotAList.c_str(), "no \"vehicles\" list"}),
    [](const ::testing::TestParamInfo<BadEntryCase>& param) { return param.param.name; });

}  // namespace
