#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "combat/ai/AIGroup.h"
#include "combat/pickups/PickUpsHandler.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "foundation/DrawnBounds.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"
#include "ui/SceneLoader.h"

using engine::Rect;
using StuntType = game::GameObjectsContainer::StuntType;

namespace {

// The cameras that fill the window: what the player sees is drawn by them.
std::vector<engine::Camera*> FullScreenViews() {
  std::vector<engine::Camera*> views;
  for (engine::Camera* camera : engine::Camera::enabledCameras())
    if (camera->rect.width >= 1.0f && camera->rect.height >= 1.0f) views.push_back(camera);
  return views;
}

class ChaseViewTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::Application::SetResolution(1280, 720, false);
  }
  // The rectangle round the car's projected corners in window pixels; nothing when a corner
  // lies behind the camera's near plane.
  static std::optional<Rect> CarOnScreen(const engine::Camera& camera) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : game::DrawnCorners(*player())) {
      const glm::vec3 point = camera.WorldToScreenPoint(corner);
      if (point.z <= camera.nearClipPlane) return std::nullopt;
      low = glm::min(low, glm::vec2(point));
      high = glm::max(high, glm::vec2(point));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
  }
  static bool Loading() {
    const auto* loader = registry()->AssetsLoader.get();
    return loader && loader->gameObject().activeInHierarchy();
  }
  // Every full-screen view shows the whole car, in front of it.
  static void ExpectCarInView(const std::string& when) {
    const auto views = FullScreenViews();
    ASSERT_FALSE(views.empty()) << when;
    for (const engine::Camera* view : views) {
      const auto car = CarOnScreen(*view);
      ASSERT_TRUE(car) << when << ": the car is behind " << view->gameObject().name;
      EXPECT_GE(car->x, 0.0f) << when << " " << view->gameObject().name;
      EXPECT_GE(car->y, 0.0f) << when << " " << view->gameObject().name;
      EXPECT_LE(car->x + car->width, 1280.0f) << when << " " << view->gameObject().name;
      EXPECT_LE(car->y + car->height, 720.0f) << when << " " << view->gameObject().name;
    }
  }
};

// From the first frame of play (the loading screen gone) through the opening seconds, the
// view is the chase camera's, behind the car.
TEST_F(ChaseViewTest, TheCarIsInViewFromTheFirstFrame) {
  Select({});
  engine::SceneManager::LoadScene("GamePlay");
  ASSERT_TRUE(StepUntil([] { return registry() && player() && !Loading(); }, 10.0));
  ExpectCarInView("frame 1");
  const auto* chase = registry()->mainChaseCamera.get();
  const glm::vec3 toCar = player()->transform().position() - chase->transform().position();
  EXPECT_GT(glm::dot(toCar, player()->transform().forward()), 0.0f) << "not behind the car";
  for (int frame = 2; frame <= 150; ++frame) {
    Frames(1);
    ExpectCarInView("frame " + std::to_string(frame));
  }
}

// A car going over (a flip or roll in the air, or lying on its roof or side) is seen in the
// third person from the side it was heading: whole, in view, never larger than half the screen
// and never from overhead.
struct TippedCase {
  const char* name;
  std::optional<StuntType> stunt;  // in the air; else laid on the ground turned as below
  glm::vec3 turned{0.0f};          // degrees
};

void PrintTo(const TippedCase& tipped, std::ostream* out) { *out << tipped.name; }

class TippedViewTest : public ChaseViewTest, public ::testing::WithParamInterface<TippedCase> {};

TEST_P(TippedViewTest, KeepsAThirdPersonViewOfTheWholeCar) {
  Selection selection;
  selection.mode = 2;
  ASSERT_TRUE(LoadGamePlay(selection));
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
    group->gameObject().SetActive(false);
  Seconds(2.0);
  engine::Transform& car = player()->transform();
  const glm::vec3 heading = car.forward();
  if (GetParam().stunt) {
    car.SetPosition(car.position() + glm::vec3(0.0f, 12.0f, 0.0f));
    Frames(1);
    controller()->PerformStunt(*GetParam().stunt,
                               player()->GetComponent<game::PickUpsHandler>()->_forceToAdd);
  } else {
    car.SetRotation(car.rotation() * engine::Transform::Euler(GetParam().turned));
    car.SetPosition(car.position() + glm::vec3(0.0f, 1.0f, 0.0f));
  }
  const engine::Camera& chase = *registry()->mainChaseCamera;
  for (int frame = 1; frame <= 150; ++frame) {
    Frames(1);
    SCOPED_TRACE("frame " + std::to_string(frame));
    const auto shown = CarOnScreen(chase);
    ASSERT_TRUE(shown);
    EXPECT_GE(shown->x, 0.0f);
    EXPECT_GE(shown->y, 0.0f);
    EXPECT_LE(shown->width, 0.5f * 1280.0f);
    EXPECT_LE(shown->height, 0.5f * 720.0f);
    const glm::vec3 fromCar = chase.transform().position() - car.position();
    EXPECT_LT(glm::dot(fromCar, heading), 0.0f) << "not behind the way it was heading";
    EXPECT_GT(chase.transform().forward().y, -std::sin(glm::radians(60.0f))) << "overhead";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tipped, TippedViewTest,
    ::testing::Values(TippedCase{"FrontFlip", StuntType::FrontFlip},
                      TippedCase{"BackFlip", StuntType::BackFlip},
                      TippedCase{"RightBarrelRoll", StuntType::RightBarrelRoll},
                      TippedCase{"LeftBarrelRoll", StuntType::LeftBarrelRoll},
                      TippedCase{"OnItsRoof", std::nullopt, {0.0f, 0.0f, 180.0f}},
                      TippedCase{"OnItsSide", std::nullopt, {0.0f, 0.0f, 90.0f}},
                      TippedCase{"OnItsNose", std::nullopt, {80.0f, 0.0f, 0.0f}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// The distance from a point to the box round a set of corners.
float DistanceToBox(glm::vec3 point, const glm::vec3* corners) {
  glm::vec3 low = corners[0], high = corners[0];
  for (int i = 1; i < 8; ++i) {
    low = glm::min(low, corners[i]);
    high = glm::max(high, corners[i]);
  }
  return glm::length(glm::max(glm::max(low - point, point - high), glm::vec3(0.0f)));
}

struct WreckCase {
  const char* name;
  float speed;  // along the car's nose at the moment it is wrecked; negative backs it
};

void PrintTo(const WreckCase& wreck, std::ostream* out) { *out << wreck.name; }

class GameOverViewTest : public ChaseViewTest, public ::testing::WithParamInterface<WreckCase> {};

// From the wreck to the game-over panel, no drawn thing comes close enough to the camera to be
// cut by its near plane.
TEST_P(GameOverViewTest, NothingComesUpAgainstTheCamera) {
  ASSERT_TRUE(LoadGamePlay());
  for (game::AIGroup* group : engine::FindObjectsOfType<game::AIGroup>())
    group->gameObject().SetActive(false);
  Seconds(1.0);
  engine::GameObject& car = *player();
  car.GetComponent<engine::Rigidbody>()->SetVelocity(car.transform().forward() * GetParam().speed);
  Frames(3);
  state()->recoveryHealthPanelPopUpFlag = true;  // straight to the wreck
  registry()->Player_Damage_Component()->ApplyDamage(1000000);
  const engine::Camera& chase = *registry()->mainChaseCamera;
  float closest = 1e9f;
  for (int frame = 0; frame < 400 && !ui().gameOverPanel->activeSelf(); ++frame) {
    Frames(1);
    for (const auto* root : engine::FindObjectsOfType<engine::Rigidbody>()) {
      const auto corners = game::DrawnCorners(root->gameObject());
      for (std::size_t box = 0; box + 8 <= corners.size(); box += 8)
        closest = std::min(closest, DistanceToBox(chase.transform().position(), &corners[box]));
    }
  }
  EXPECT_TRUE(ui().gameOverPanel->activeSelf());
  EXPECT_GT(closest, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Wrecks, GameOverViewTest,
                         ::testing::Values(WreckCase{"Standing", 0.0f},
                                           WreckCase{"Backing", -20.0f},
                                           WreckCase{"Racing", 30.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
