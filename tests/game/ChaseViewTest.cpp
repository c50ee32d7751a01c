#include <gtest/gtest.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "combat/AIGroup.h"
#include "combat/PickUpsHandler.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Camera.h"
#include "foundation/DrawnBounds.h"
#include "frontend/SceneLoader.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"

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

}  // namespace
