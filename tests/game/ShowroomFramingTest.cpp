#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DrawnBounds.h"
#include "frontend/menu/VehicleSelection.h"
#include "persistence/PersistentKeys.h"
#include "support/MenuFixture.h"
#include "support/TestNames.h"
#include "support/WindowRects.h"

using engine::GameObject;
using engine::Rect;

namespace {

// The rectangle round the projected corners, in window pixels from the lower left.
Rect OnScreen(const std::vector<glm::vec3>& corners, const engine::Camera& camera) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const glm::vec3& corner : corners) {
    const glm::vec3 point = camera.WorldToScreenPoint(corner);
    if (point.z <= camera.nearClipPlane) return {-1e9f, -1e9f, 2e9f, 2e9f};
    low = glm::min(low, glm::vec2(point));
    high = glm::max(high, glm::vec2(point));
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// What the garage draws over the stage: every shown text, picture and control smaller than
// the window (the screen's see-through backdrop is not one).
std::vector<const GameObject*> Widgets(glm::vec2 window) {
  std::vector<const GameObject*> widgets;
  for (auto* rect : engine::FindObjectsOfType<engine::RectTransform>()) {
    const GameObject& object = rect->gameObject();
    const bool drawn = object.GetComponent<engine::Text>() ||
                       object.GetComponent<engine::Image>() ||
                       object.GetComponent<engine::Selectable>();
    const Rect at = InWindow(object, window);
    if (drawn && object.activeInHierarchy() && at.width * at.height < 0.5f * window.x * window.y)
      widgets.push_back(&object);
  }
  return widgets;
}

class ShowroomFramingTest : public MenuTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::Application::SetResolution(GetParam().width, GetParam().height, false);
    game::keys::privacyPolicy.Set(1);
    OpenMenu();
    ASSERT_TRUE(Press("garageButton"));
  }
};

// Every car, turned several ways on the stand, lies inside the window and clear of the
// statistics, arrows, buy and select buttons, thumbnails, coins and the car's name.
TEST_P(ShowroomFramingTest, EveryCarSitsClearOfTheWidgets) {
  auto& screen = *engine::FindObjectOfType<game::VehicleSelection>();
  const glm::vec2 window(static_cast<float>(GetParam().width),
                         static_cast<float>(GetParam().height));
  GameObject* stand = Find("turntable");
  ASSERT_NE(stand, nullptr);
  const Rect arrows[] = {InWindow(*Find("prevButton"), window),
                         InWindow(*Find("nextButton"), window)};
  for (int car = 0; car < static_cast<int>(screen.vehicles.size()); ++car) {
    screen.SelectMonsterTruck(car);
    float widest = 0.0f;
    for (float heading : {0.0f, 40.0f, 90.0f, 135.0f}) {
      stand->transform().SetEulerAngles({0.0f, heading, 0.0f});
      Frames(1);
      const Rect shown =
          OnScreen(game::DrawnCorners(*screen.vehicles[static_cast<std::size_t>(car)]),
                   *engine::Camera::main());
      SCOPED_TRACE("car " + std::to_string(car) + " at " + std::to_string(heading) + " degrees");
      EXPECT_GE(shown.x, 0.0f);
      EXPECT_GE(shown.y, 0.0f);
      EXPECT_LE(shown.x + shown.width, window.x);
      EXPECT_LE(shown.y + shown.height, window.y);
      for (const GameObject* widget : Widgets(window))
        EXPECT_FALSE(Overlap(shown, InWindow(*widget, window)))
            << widget->name << " under " << (widget->parent() ? widget->parent()->name : "");
      widest = std::max(widest, shown.width);
    }
    // Framed, not lost in the distance: side on, it spans most of the room between the arrows.
    EXPECT_GT(widest, 0.6f * (arrows[1].x - arrows[0].x - arrows[0].width)) << "car " << car;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ShowroomFramingTest, ::testing::ValuesIn(kLayoutWindows),
                         [](const auto& param) { return WindowName(param.param); });

}  // namespace

namespace {

// The stage shows each car's own models: the guns' racks, not boxes, and no shield bubble.
TEST_F(MenuTest, TheStageDrawsEachCarsOwnModels) {
  game::keys::privacyPolicy.Set(1);
  OpenMenu();
  ASSERT_TRUE(Press("garageButton"));
  auto& screen = *engine::FindObjectOfType<game::VehicleSelection>();
  for (const auto& car : screen.vehicles) {
    car->SetActive(true);
    car->ForEachComponentInChildren<engine::MeshRenderer>([&car](engine::MeshRenderer& drawn) {
      EXPECT_NE(drawn.DrawnModel(), "Cube") << car->name << "/" << drawn.gameObject().name;
      EXPECT_NE(drawn.DrawnModel(), "") << car->name << "/" << drawn.gameObject().name;
      EXPECT_NE(drawn.DrawnModel(), "Shield") << car->name;
    });
    car->SetActive(false);
  }
}

}  // namespace
