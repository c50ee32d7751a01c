#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Selectable.h"
#include "foundation/DrawnBounds.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"
#include "support/WindowRects.h"

using engine::GameObject;
using engine::Rect;

namespace {

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

class PopUpQueueTest : public GameplayTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::Application::SetResolution(GetParam().width, GetParam().height, false);
    ASSERT_TRUE(LoadGamePlay());
    Frames(1);
  }
  glm::vec2 Window() const {
    return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  }
  Rect Area() const { return InWindow(*engine::FindGameObject("popUpArea"), Window()); }
  Rect Car() const {
    const engine::Camera& camera = *registry()->mainChaseCamera;
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec3& corner : game::DrawnCorners(*player())) {
      const glm::vec3 point = camera.WorldToScreenPoint(corner);
      low = glm::min(low, glm::vec2(point));
      high = glm::max(high, glm::vec2(point));
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
  // Shown at once, as a busy moment shows them: a pick-up, a hit, a kill, a stunt and its
  // bonus over the car, an arrival.
  std::vector<GameObject*> ShowMany(std::vector<GameObject*> more = {}) {
    std::vector<GameObject*> shown{ui().HealthInfoObject.get(), ui().DamageInfoObject.get(),
                                   ui().killPopUp.get(), ui().barrelRollParent.get(),
                                   ui().coinsPickedUpObject.get()};
    shown.insert(shown.end(), more.begin(), more.end());
    for (GameObject* popUp : shown) popUp->SetActive(true);
    // The stunt bonus is put over the car's screen point.
    ui().coinsPickedUpObject->transform().SetPosition(
        registry()->mainChaseCamera->WorldToScreenPoint(player()->transform().position()));
    Frames(1);
    return shown;
  }
  void ExpectStackedInside(const std::vector<GameObject*>& shown) const {
    const Rect area = Area();
    std::vector<Rect> drawn;
    for (const GameObject* popUp : shown) {
      if (!popUp->activeSelf()) continue;
      const Rect at = InWindow(*popUp, Window());
      EXPECT_TRUE(Inside(at, area)) << popUp->name;
      EXPECT_EQ(popUp->transform().localPosition, glm::vec3(0.0f)) << popUp->name;
      for (const Rect& other : drawn) EXPECT_FALSE(Overlap(at, other)) << popUp->name;
      drawn.push_back(at);
    }
  }
};

// Pop-ups up together each show whole inside the area, one clear of another; the stunt bonus
// no longer sits over the car.
TEST_P(PopUpQueueTest, PopUpsUpTogetherStackInsideTheArea) {
  const std::vector<GameObject*> shown = ShowMany();
  ExpectStackedInside(shown);
  EXPECT_TRUE(std::ranges::all_of(shown, [](const GameObject* p) { return p->activeSelf(); }));
}

// More than the area holds: the oldest go early, the rest still stack inside.
TEST_P(PopUpQueueTest, AFullAreaLetsTheOldestGo) {
  const std::vector<GameObject*> first = ShowMany();
  const std::vector<GameObject*> later{ui().bossComingBar.get(), ui().FlatSpinParent.get(),
                                       ui().BackFlipParent.get()};
  for (GameObject* popUp : later) popUp->SetActive(true);
  Frames(1);
  for (const GameObject* popUp : later) EXPECT_TRUE(popUp->activeSelf()) << popUp->name;
  EXPECT_FALSE(std::ranges::all_of(first, [](const GameObject* p) { return p->activeSelf(); }));
  std::vector<GameObject*> all = first;
  all.insert(all.end(), later.begin(), later.end());
  ExpectStackedInside(all);
}

// The area lies clear of the car and of every control of the HUD.
TEST_P(PopUpQueueTest, TheAreaCoversNoControlAndNotTheCar) {
  const Rect area = Area();
  EXPECT_TRUE(Inside(area, {0, 0, Window().x, Window().y}));
  EXPECT_FALSE(Overlap(area, Car()));
  const GameObject& hud = *ui().gamePlayHud;
  for (auto* control : engine::FindObjectsOfType<engine::Selectable>(true)) {
    if (!Under(control->gameObject(), hud)) continue;
    EXPECT_FALSE(Overlap(area, InWindow(control->gameObject(), Window())))
        << control->gameObject().name;
  }
}

// The nitrous count is read where the nitrous button is pressed: right above it.
TEST_P(PopUpQueueTest, TheNitrousCountSitsByTheNitrousButton) {
  const Rect count = InWindow(*engine::FindGameObject("nosCountText"), Window());
  const Rect button = InWindow(*engine::FindGameObject("nosButton"), Window());
  EXPECT_LT(std::abs((count.x + count.width / 2) - (button.x + button.width / 2)), 1.0f);
  EXPECT_GE(count.y, button.y + button.height);
  EXPECT_LT(count.y - (button.y + button.height), 0.02f * Window().y);
}

INSTANTIATE_TEST_SUITE_P(Windows, PopUpQueueTest, ::testing::ValuesIn(kLayoutWindows),
                         [](const auto& param) { return WindowName(param.param); });

}  // namespace

namespace {

// The first level's hints: once, clear of the car, the controls and the pop-ups; their own
// button puts them away, and a later level does not show them again.
TEST_F(GameplayTest, FirstLevelHintsShowOnceClearOfTheCarAndTheControls) {
  engine::Application::SetResolution(1280, 720, false);
  ASSERT_TRUE(LoadGamePlay({.tutorialCompleted = false}));
  // The welcome gift comes first; the HUD shows once it is claimed.
  ASSERT_TRUE(engine::FindGameObject("claimButton")->GetComponent<engine::Button>()->Press());
  Seconds(3.5);
  ASSERT_TRUE(ui().gamePlayHud->activeSelf());
  const glm::vec2 window(1280.0f, 720.0f);
  GameObject* hints = ui().gamePlayHud->FindChild("tutorialPannel/pannelToEnable0");
  ASSERT_NE(hints, nullptr);
  ASSERT_TRUE(hints->activeSelf());
  const Rect at = InWindow(*hints, window);
  const GameObject& hud = *ui().gamePlayHud;
  for (auto* control : engine::FindObjectsOfType<engine::Selectable>(true)) {
    if (!Under(control->gameObject(), hud) || Under(control->gameObject(), *hints)) continue;
    EXPECT_FALSE(Overlap(at, InWindow(control->gameObject(), window)))
        << control->gameObject().name;
  }
  EXPECT_FALSE(Overlap(at, InWindow(*ui().gamePlayHud->FindChild("popUpArea"), window)));
  const engine::Camera& camera = *registry()->mainChaseCamera;
  for (const glm::vec3& corner : game::DrawnCorners(*player())) {
    const glm::vec3 point = camera.WorldToScreenPoint(corner);
    EXPECT_FALSE(Overlap(at, {point.x, point.y, 0.5f, 0.5f}));
  }

  EXPECT_TRUE(hints->FindChild("btnHintsGotIt")->GetComponent<engine::Button>()->Press());
  EXPECT_FALSE(hints->activeSelf());

  engine::SceneManager::LoadScene("GamePlay");
  Frames(1);
  ASSERT_TRUE(StepUntil([] { return registry() && registry()->IsEnvLoaded; }, 10.0));
  EXPECT_FALSE(ui().gamePlayHud->FindChild("tutorialPannel/pannelToEnable0")->activeSelf());
}

}  // namespace
