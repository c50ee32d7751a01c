/*
 * Tests the target markers on small scenes built in code, at two levels. First comes the viewer,
 * which makes a panel per target, chooses between the on-screen and the edge form and places the
 * panel through its anchors; then the panel's slide, scale, rotate and fade transitions, called
 * directly without a viewer. In the viewer tests an enemy is created, at least two frames pass so
 * that its panel exists and is placed, and the panel is then read through PanelOf. Anchors are
 * fractions of the window with y growing upward, so 1 minus the edge distance means the right or
 * top edge.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "combat/ai/IndicatorPanel.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "packages/indicator/OffScreenIndicator.h"
#include "packages/indicator/Target.h"
#include "support/EngineFixture.h"
#include "support/WindowRects.h"

using engine::GameObject;

namespace {

GameObject& UiObject(const std::string& name, GameObject* parent) {
  auto& object = GameObject::Create(name, parent);
  object.AddComponent<engine::RectTransform>();
  return object;
}

// A camera at the origin looking along +z, a viewer and a panel template like the HUD's.
class IndicatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& eye = GameObject::Create("camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<engine::Camera>();

    GameObject& panelObject = UiObject("panel", nullptr);
    auto& panel = panelObject.AddComponent<game::IndicatorPanel>();
    GameObject& on = UiObject("OnScreen", &panelObject);
    on.AddComponent<engine::Image>();
    GameObject& off = UiObject("OffScreen", &panelObject);
    off.AddComponent<engine::Image>();
    // The arrow is a child of the edge form, so it hides together with it.
    GameObject& arrow = UiObject("arrow", &off);
    panel.OnScreen = &on;
    panel.OffScreen = &off;
    panel.arrow = &arrow;
    panel.healthSlider = &UiObject("health", &panelObject).AddComponent<engine::Slider>();
    // This object is just the pattern for the panels, so it stays off and never shows as a marker
    // itself.
    panelObject.SetActive(false);

    auto& viewerObject = GameObject::Create("viewer");
    viewer = &viewerObject.AddComponent<indicator::OffScreenIndicator>();
    viewer->panelTemplate = &panelObject;
    // Nothing else in this set-up gives a panel its damage component, which the health bar tests
    // depend on.
    viewer->onPanelCreated.AddListener(&game::IndicatorPanel::OnPanelCreated);
  }

  game::VehicleDamage& Enemy(glm::vec3 at) {
    auto& car = GameObject::Create("enemy");
    car.transform().localPosition = at;
    // With no offset the marker aims at the car's position, the same point the tests project
    // through the camera.
    car.AddComponent<indicator::Target>().offset = glm::vec3(0.0f);
    auto& damage = car.AddComponent<game::VehicleDamage>();
    // Full health, 400 of 400, so a test that sets HP to 200 expects a bar at 0.5.
    damage.HP = 400.0f;
    damage.maxXp = 400;
    return damage;
  }

  // Null when the viewer has no panel for the car, because the cast passes a null pointer through.
  game::IndicatorPanel* PanelOf(const game::VehicleDamage& car) const {
    return dynamic_cast<game::IndicatorPanel*>(viewer->PanelOf(car.gameObject()));
  }

  // Reads the place as a fraction of the parent canvas: 0.5, 0.5 is its middle.
  static glm::vec2 Anchor(const game::IndicatorPanel& panel) {
    return panel.GetComponent<engine::RectTransform>()->anchorMin;
  }

  engine::Camera* camera = nullptr;
  indicator::OffScreenIndicator* viewer = nullptr;
};

TEST_F(IndicatorTest, KitMakesItsCanvasAndOnePanelPerTarget) {
  game::VehicleDamage& first = Enemy({0, 0, 20});
  // The second target lies behind the camera: a target needs no line of sight to get a panel.
  game::VehicleDamage& second = Enemy({0, 0, -20});
  Frames(2);
  ASSERT_NE(viewer->canvas(), nullptr);
  EXPECT_EQ(viewer->canvas()->name, "Indicator_Canvas");
  ASSERT_NE(PanelOf(first), nullptr);
  ASSERT_NE(PanelOf(second), nullptr);
  EXPECT_NE(PanelOf(first), PanelOf(second));
  EXPECT_EQ(PanelOf(first)->gameObject().parent(), viewer->canvas());
  EXPECT_EQ(PanelOf(first)->damage.get(), &first);
}

TEST_F(IndicatorTest, TargetInViewGetsTheOnScreenFormOverIt) {
  game::VehicleDamage& car = Enemy({5, 0, 20});
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  EXPECT_TRUE(panel.OnScreen->activeSelf());
  EXPECT_FALSE(panel.OffScreen->activeSelf());
  const glm::vec3 pixel = camera->WorldToScreenPoint(car.transform().position());
  const glm::vec2 screen{static_cast<float>(engine::Application::ScreenWidth()),
                         static_cast<float>(engine::Application::ScreenHeight())};
  // The projected pixel divided by the window size is the expected anchor: pixel 480 in a window
  // 1920 wide would be 0.25.
  EXPECT_NEAR(Anchor(panel).x, pixel.x / screen.x, 1e-4f);
  EXPECT_NEAR(Anchor(panel).y, pixel.y / screen.y, 1e-4f);
}

TEST_F(IndicatorTest, OnAWindowOfAnotherShapeTheMarkerStillSitsOverTheTarget) {
  for (const glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(1024, 768)}) {
    engine::Application::SetResolution(size.x, size.y, false);
    game::VehicleDamage& car = Enemy({4, 2, 20});
    Frames(2);
    // Compares the marker's final rectangle in window pixels rather than its anchor, so an error
    // in scaling the canvas to a wide or a nearly square window shows as well.
    const engine::Rect marker = InWindow(PanelOf(car)->gameObject(), glm::vec2(size));
    const glm::vec3 pixel = camera->WorldToScreenPoint(car.transform().position());
    EXPECT_NEAR(marker.x + marker.width / 2, pixel.x, 0.5f) << size.x << "x" << size.y;
    EXPECT_NEAR(marker.y + marker.height / 2, pixel.y, 0.5f) << size.x << "x" << size.y;
    // Removes the car so that the next window size starts with a fresh target and panel.
    engine::Destroy(car.gameObject());
  }
}

struct OffScreenCase {
  std::string name;
  glm::vec3 at;
  glm::vec2 edge;  // the anchor component that lies on the edge band, the other left free
};

class IndicatorOffScreenTest : public IndicatorTest,
                               public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(IndicatorOffScreenTest, TargetOutOfViewSitsAtTheEdgeTowardIt) {
  game::VehicleDamage& car = Enemy(GetParam().at);
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  EXPECT_TRUE(panel.OffScreen->activeSelf());
  EXPECT_FALSE(panel.OnScreen->activeSelf());
  const glm::vec2 at = Anchor(panel);
  const float edge = viewer->edgeDistance;
  for (int axis = 0; axis < 2; ++axis) {
    // Whatever the direction, both anchor components stay within the band.
    EXPECT_GE(at[axis], edge - 1e-4f);
    EXPECT_LE(at[axis], 1.0f - edge + 1e-4f);
    if (GetParam().edge[axis] != 0.0f) {
      // The sign picks the side: with an edge distance of 0.1, a positive entry expects 0.9 and a
      // negative one 0.1. A zero leaves the axis to the range check above.
      EXPECT_NEAR(at[axis], GetParam().edge[axis] > 0 ? 1.0f - edge : edge, 1e-4f);
    }
  }
}

// The two cases behind the camera matter most, since a point there projects mirrored: one at x 3
// must still be marked on the right, and one slightly below the camera at the bottom.
INSTANTIATE_TEST_SUITE_P(Places, IndicatorOffScreenTest,
                         ::testing::Values(OffScreenCase{"Right", {200, 0, 10}, {1, 0}},
                                           OffScreenCase{"Left", {-200, 0, 10}, {-1, 0}},
                                           OffScreenCase{"Above", {0, 200, 10}, {0, 1}},
                                           OffScreenCase{"BehindOnTheRight", {3, 0, -20}, {1, 0}},
                                           OffScreenCase{
                                               "StraightBehind", {0, -0.5f, -20}, {0, -1}}),
                         [](const auto& param) { return param.param.name; });

TEST_F(IndicatorTest, HalfHealthShowsAHalfBarOnScreenAndAtTheEdge) {
  game::VehicleDamage& seen = Enemy({0, 0, 20});
  game::VehicleDamage& unseen = Enemy({0, 0, -20});
  seen.HP = unseen.HP = 200.0f;
  Frames(3);
  ASSERT_TRUE(PanelOf(seen)->OnScreen->activeSelf());
  ASSERT_TRUE(PanelOf(unseen)->OffScreen->activeSelf());
  EXPECT_FLOAT_EQ(PanelOf(seen)->healthSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(PanelOf(unseen)->healthSlider->value(), 0.5f);
}

TEST_F(IndicatorTest, LeavingTheViewFadesTheMarkerOutAndScalesTheEdgeFormIn) {
  game::VehicleDamage& car = Enemy({0, 0, 20});
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  // Jumps from in front of the camera to behind it, so both transitions start: one form fades out
  // while the other grows.
  car.transform().localPosition = {0, 0, -20};
  Frames(2);
  EXPECT_TRUE(panel.OnScreen->activeSelf()) << "still fading out";
  EXPECT_LT(panel.OffScreen->transform().localScale.x, 1.0f);
  // Measured from the viewer's own setting, with 0.1 s of margin, so a changed duration does not
  // break the test.
  Seconds(viewer->transitionDuration + 0.1);
  EXPECT_FALSE(panel.OnScreen->activeSelf());
  EXPECT_EQ(panel.OffScreen->transform().localScale, glm::vec3(1.0f));
  // Back in view before the fade could finish: the marker stays.
  car.transform().localPosition = {0, 0, 20};
  Frames(2);
  car.transform().localPosition = {0, 0, -20};
  Frames(2);
  // The target returns while the fade is still running. A second is long enough for that fade to
  // end, so if it were not cancelled it would switch the marker off under a visible target.
  car.transform().localPosition = {0, 0, 20};
  Seconds(1.0);
  EXPECT_TRUE(panel.OnScreen->activeSelf());
  EXPECT_FALSE(panel.OffScreen->activeSelf());
}

TEST_F(IndicatorTest, PanelGoesWithItsTarget) {
  game::VehicleDamage& car = Enemy({0, 0, 20});
  Frames(2);
  // Watches the panel without keeping it alive; it turns false when the panel is destroyed.
  engine::Ref<GameObject> panel = &PanelOf(car)->gameObject();
  const GameObject* gone = &car.gameObject();  // only its address is used once it is gone
  engine::Destroy(car.gameObject());
  Frames(3);
  EXPECT_FALSE(panel);
  // The viewer has to forget the target as well, not hand back a panel that no longer exists.
  EXPECT_EQ(viewer->PanelOf(*gone), nullptr);
}

TEST_F(IndicatorTest, WithoutACameraBothFormsHideAndTheHealthBarWithThem) {
  game::VehicleDamage& car = Enemy({0, 0, 20});
  Frames(2);
  // Without a transition time the forms hide directly, so three frames are enough to see the
  // result.
  viewer->transitionDuration = 0.0f;
  camera->SetEnabled(false);
  Frames(3);
  EXPECT_FALSE(PanelOf(car)->OnScreen->activeSelf());
  EXPECT_FALSE(PanelOf(car)->OffScreen->activeSelf());
  EXPECT_FALSE(PanelOf(car)->healthSlider->gameObject().activeSelf());
  camera->SetEnabled(true);
  Frames(3);
  EXPECT_TRUE(PanelOf(car)->OnScreen->activeSelf());
  EXPECT_TRUE(PanelOf(car)->healthSlider->gameObject().activeSelf());
}

TEST_F(IndicatorTest, AFormThatFadedOutComesBackOpaque) {
  game::VehicleDamage& car = Enemy({0, 0, 20});
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  // Leaving, returning and leaving again makes the edge form fade out once and come back. Each
  // wait outlasts the transition, so no fade is cut short.
  for (const float z : {-20.0f, 20.0f, -20.0f}) {
    car.transform().localPosition = {0, 0, z};
    Seconds(viewer->transitionDuration + 0.1);
  }
  ASSERT_TRUE(panel.OffScreen->activeSelf());
  // Fading out takes the alpha down to 0; a form shown again without restoring it would be active
  // but invisible.
  EXPECT_FLOAT_EQ(panel.OffScreen->GetComponent<engine::Image>()->color.a, 1.0f);
  car.transform().localPosition = {0, 0, 20};
  Seconds(viewer->transitionDuration + 0.1);
  ASSERT_TRUE(panel.OnScreen->activeSelf());
  EXPECT_FLOAT_EQ(panel.OnScreen->GetComponent<engine::Image>()->color.a, 1.0f);
  EXPECT_EQ(panel.OnScreen->transform().localScale, glm::vec3(1.0f));
}

TEST_F(IndicatorTest, OnAHiddenCanvasFormsSwitchAtOnce) {
  game::VehicleDamage& car = Enemy({0, 0, 20});
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  // A timed transition can't run under a switched-off canvas. The forms must change directly, or
  // the old one would stay active with nothing left to hide it.
  viewer->canvas()->SetActive(false);
  car.transform().localPosition = {0, 0, -20};
  Frames(2);
  EXPECT_FALSE(panel.OnScreen->activeSelf()) << "no fade left hanging";
  EXPECT_TRUE(panel.OffScreen->activeSelf());
  EXPECT_FALSE(engine::Log::CapturedContains("couldn't be started"));
  // Once the canvas is back, the ordinary transitions have to work again from the state set while
  // it was off.
  viewer->canvas()->SetActive(true);
  car.transform().localPosition = {0, 0, 20};
  Seconds(viewer->transitionDuration + 0.1);
  EXPECT_TRUE(panel.OnScreen->activeSelf());
  EXPECT_FALSE(panel.OffScreen->activeSelf());
}

TEST_F(IndicatorTest, PanelsShowOnlyWithTheirHudAndInsideIt) {
  GameObject& canvas = GameObject::Create("hudCanvas");
  canvas.AddComponent<engine::Canvas>();
  engine::RectTransform::AddTo(canvas, {0, 0}, {1, 1}, {0, 0});
  GameObject& hud = UiObject("hud", &canvas);
  auto& area = *hud.GetComponent<engine::RectTransform>();
  area.anchorMin = {0.0f, 0.0f};
  // The HUD covers the lower nine tenths of the window, so the top band for markers lies at 0.9
  // minus the edge distance instead of 1 minus it.
  area.anchorMax = {1.0f, 0.9f};
  area.sizeDelta = {0.0f, 0.0f};
  viewer->hud = &area;
  game::VehicleDamage& above = Enemy({0, 200, 10});
  game::VehicleDamage& seenHigh = Enemy({0, 10.9f, 20});  // in the window, over the HUD's top
  Frames(2);
  EXPECT_NEAR(Anchor(*PanelOf(above)).y, 0.9f - viewer->edgeDistance, 1e-4f);
  // The camera sees this car, but above the HUD's area it counts as out of view and gets the edge
  // form, held inside that area.
  ASSERT_TRUE(PanelOf(seenHigh)->OffScreen->activeSelf());
  EXPECT_LE(Anchor(*PanelOf(seenHigh)).y, 0.9f - viewer->edgeDistance + 1e-4f);
  // With the HUD off, the forms and the health bars must be gone within two frames, for both cars.
  hud.SetActive(false);
  Frames(2);
  for (const game::VehicleDamage* car : {&above, &seenHigh}) {
    EXPECT_FALSE(PanelOf(*car)->OnScreen->activeSelf());
    EXPECT_FALSE(PanelOf(*car)->OffScreen->activeSelf());
    EXPECT_FALSE(PanelOf(*car)->healthSlider->gameObject().activeSelf());
  }
  hud.SetActive(true);
  Frames(2);
  EXPECT_TRUE(PanelOf(above)->OffScreen->activeSelf());
  EXPECT_TRUE(PanelOf(above)->healthSlider->gameObject().activeSelf());
}

// A HUD like the level's: buttons along the bottom and a cluster at the lower right.
class IndicatorKeepClearTest : public IndicatorTest {
 protected:
  void SetUp() override {
    IndicatorTest::SetUp();
    GameObject& hud = GameObject::Create("hud");
    hud.AddComponent<engine::Canvas>();
    engine::RectTransform::AddTo(hud, {0, 0}, {1, 1}, {0, 0});
    for (const auto& [name, anchor, position, size] :
         {std::tuple{"bottomButtons", glm::vec2(0.5f, 0.0f), glm::vec2(0, 40), glm::vec2(900, 200)},
          std::tuple{"rightCluster", glm::vec2(1.0f, 0.0f), glm::vec2(-40, 40),
                     glm::vec2(500, 560)}}) {
      GameObject& widget = UiObject(name, &hud);
      auto& rect = *widget.GetComponent<engine::RectTransform>();
      // Anchor and pivot are the same point, so the size extends away from it. The cluster's lower
      // right corner sits 40 in and 40 up from the canvas corner, and the widget reaches 500 to
      // the left and 560 up from there.
      rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
      rect.anchoredPosition = position;
      rect.sizeDelta = size;
      // The viewer gets the rectangles themselves, so it can follow whether a widget is shown.
      viewer->keepClearOf.emplace_back(&rect);
      widgets.push_back(&widget);
    }
  }

  static glm::vec2 Window() {
    return {static_cast<float>(engine::Application::ScreenWidth()),
            static_cast<float>(engine::Application::ScreenHeight())};
  }

  // Which way the target lies from the screen centre, as a player reads the marker.
  glm::vec2 WayTo(glm::vec3 at) const {
    const glm::vec3 pixel = camera->WorldToScreenPoint(at);
    const glm::vec2 way = glm::vec2(pixel) - Window() * 0.5f;
    // A negative depth means the point is behind the camera, where projection mirrors it through
    // the centre. A target at (3, 0, -20) lands left of the middle although it lies to the right,
    // so the direction is turned round.
    return pixel.z < 0.0f ? -way : way;
  }

  std::vector<GameObject*> widgets;
};

struct KeepClearCase {
  std::string name;
  glm::vec3 at;
};

class IndicatorKeepClearCaseTest : public IndicatorKeepClearTest,
                                   public ::testing::WithParamInterface<KeepClearCase> {};

TEST_P(IndicatorKeepClearCaseTest, MarkerStaysOffTheShownWidgetsAndPointsAtTheTarget) {
  game::VehicleDamage& car = Enemy(GetParam().at);
  Frames(2);
  game::IndicatorPanel& panel = *PanelOf(car);
  // Two of the cases lie ahead of the camera but under a widget. They must take the edge form too,
  // since a marker over them would cover the widget.
  ASSERT_TRUE(panel.OffScreen->activeSelf());
  EXPECT_FALSE(panel.OnScreen->activeSelf());
  const engine::Rect marker = InWindow(panel.gameObject(), Window());
  for (GameObject* widget : widgets)
    EXPECT_FALSE(Overlap(marker, InWindow(*widget, Window()))) << widget->name;
  const glm::vec2 middle{marker.x + marker.width / 2, marker.y + marker.height / 2};
  const glm::vec2 fromCentre = middle - Window() * 0.5f;
  const glm::vec2 way = glm::normalize(WayTo(GetParam().at));
  // With a unit direction this cross product is the distance in pixels between the marker's middle
  // and the line from the centre to the target. At most one pixel is allowed.
  EXPECT_NEAR(fromCentre.x * way.y - fromCentre.y * way.x, 0.0f, 1.0f) << "on the line to it";
  // The distance alone would also accept a marker on the opposite side, on the same line.
  EXPECT_GT(glm::dot(fromCentre, way), 0.0f) << "on its side of the centre";
  // Unrotated, the arrow points up, so turning (0, 1, 0) by its rotation gives the way it points.
  // A dot product within 0.001 of 1 allows about 2.5 degrees of error.
  const glm::vec3 tip = panel.arrow->transform().localRotation * glm::vec3(0, 1, 0);
  EXPECT_NEAR(glm::dot(glm::vec2(tip), way), 1.0f, 1e-3f) << "the arrow points its way";
}

INSTANTIATE_TEST_SUITE_P(Targets, IndicatorKeepClearCaseTest,
                         ::testing::Values(KeepClearCase{"StraightBehind", {0, -0.5f, -20}},
                                           KeepClearCase{"OffToTheLowerRight", {200, -120, 10}},
                                           KeepClearCase{"SeenUnderTheBottomButtons",
                                                         {0, -9.4f, 20}},
                                           KeepClearCase{"SeenUnderTheCluster", {10, -8, 20}}),
                         [](const auto& param) { return param.param.name; });

TEST_F(IndicatorKeepClearTest, HiddenWidgetsLeaveTheMarkerAtTheEdge) {
  // The same target as the StraightBehind case above. With the widgets hidden nothing pushes the
  // marker inward, and it sits at the plain bottom edge distance.
  for (GameObject* widget : widgets) widget->SetActive(false);
  game::VehicleDamage& car = Enemy({0, -0.5f, -20});
  Frames(2);
  EXPECT_NEAR(Anchor(*PanelOf(car)).y, viewer->edgeDistance, 1e-4f);
}

// The panel's transitions on their own.
class IndicatorPanelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& object = UiObject("panel", nullptr);
    form = &UiObject("form", &object);
    image = &form->AddComponent<engine::Image>();
    // A switched-off child graphic, there to show whether a fade reaches it as well.
    GameObject& hidden = UiObject("hidden", form);
    hiddenImage = &hidden.AddComponent<engine::Image>();
    hidden.SetActive(false);
    // The panel component sits on the parent of the form, so switching the form off at the end of
    // a transition leaves the panel itself active.
    panel = &object.AddComponent<game::IndicatorPanel>();
    panel->OnScreen = form;
  }

  GameObject* form = nullptr;
  engine::Image* image = nullptr;
  engine::Image* hiddenImage = nullptr;
  game::IndicatorPanel* panel = nullptr;
};

TEST_F(IndicatorPanelTest, SlideMovesToTheEndThenSwitchesOff) {
  // The arguments are start, end, seconds, and whether to switch the form off afterwards. The
  // start must be applied within the call, which is checked before any frame runs.
  panel->SlideTransition(form->transform(), {0, -60, 0}, {0, 0, 0}, 0.5f, true);
  EXPECT_EQ(form->transform().localPosition, glm::vec3(0, -60, 0));
  Seconds(0.25);
  // Half the time covers half the way, from -60 to -30. One frame moves 60 / 0.5 / 60 = 2, which
  // is the tolerance.
  EXPECT_NEAR(form->transform().localPosition.y, -30.0f, 2.0f);
  EXPECT_TRUE(form->activeSelf());
  Seconds(0.3);
  EXPECT_EQ(form->transform().localPosition, glm::vec3(0.0f));
  EXPECT_FALSE(form->activeSelf());
}

TEST_F(IndicatorPanelTest, SlideOrScaleToWhereItStartsFinishesAtOnce) {
  // Start equals end, so despite the five seconds asked for, the call itself must finish the job:
  // no frame runs before the check.
  panel->SlideTransition(form->transform(), {1, 2, 0}, {1, 2, 0}, 5.0f, true);
  EXPECT_FALSE(form->activeSelf());
  form->SetActive(true);
  // The start scale has two components and its z is taken as 0, so an end of (1, 1, 0) is the same
  // scale.
  panel->ScaleTransition(form->transform(), {1, 1}, {1, 1, 0}, 5.0f, true);
  EXPECT_FALSE(form->activeSelf());
}

TEST_F(IndicatorPanelTest, ScaleGrowsFromFlatToTheEndSize) {
  panel->ScaleTransition(form->transform(), {0, 0}, {1, 1, 1}, 0.5f, false);
  EXPECT_EQ(form->transform().localScale, glm::vec3(0.0f));
  Seconds(0.6);
  EXPECT_EQ(form->transform().localScale, glm::vec3(1.0f));
  EXPECT_TRUE(form->activeSelf());
}

TEST_F(IndicatorPanelTest, ScaleOnASwitchedOffPanelIsLoggedAndSkipped) {
  panel->gameObject().SetActive(false);
  panel->ScaleTransition(form->transform(), {0, 0}, {1, 1, 1}, 0.5f, false);
  // The scale must still be 1. Had the start value been applied, the form would be left flat with
  // nothing running to grow it back.
  EXPECT_EQ(form->transform().localScale, glm::vec3(1.0f));
  EXPECT_TRUE(engine::Log::CapturedContains("no scale transition"));
}

TEST_F(IndicatorPanelTest, RotateTurnsToTheEndRotation) {
  const glm::quat half = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
  panel->RotateTransition(form->transform(), half, glm::quat(1, 0, 0, 0), 0.4f, true);
  Seconds(0.2);
  // Half of a 180 degree turn. A frame covers 180 / 0.4 / 60 = 7.5 degrees, so a tolerance of 10
  // allows for one frame more or less.
  EXPECT_NEAR(glm::degrees(glm::angle(form->transform().localRotation)), 90.0f, 10.0f);
  Seconds(0.3);
  // A quaternion and its negative are the same rotation, so w may end at 1 or at -1.
  EXPECT_NEAR(std::abs(form->transform().localRotation.w), 1.0f, 1e-5f);
  EXPECT_FALSE(form->activeSelf());
}

struct FadeCase {
  std::string name;
  int targetAlpha;
  float first, last;
};

class IndicatorFadeTest : public IndicatorPanelTest,
                          public ::testing::WithParamInterface<FadeCase> {};

TEST_P(IndicatorFadeTest, FadeStartsFromTheOtherEndIncludingHiddenGraphics) {
  const FadeCase& c = GetParam();
  // A fade begins at the opposite of its target, whatever the graphic's alpha was: toward 1 it
  // starts at 0, toward 0 it starts at 1. Both images start out alike, so the "In" case shows that
  // the call sets the alpha down first.
  panel->FadeTransition(form->transform(), c.targetAlpha, 1.0f, false);
  EXPECT_FLOAT_EQ(image->color.a, c.first);
  EXPECT_FLOAT_EQ(hiddenImage->color.a, c.first);
  Seconds(0.5);
  EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
  Seconds(0.6);
  EXPECT_FLOAT_EQ(image->color.a, c.last);
  // The hidden child must reach the final alpha too, or it would look wrong when switched on
  // later.
  EXPECT_FLOAT_EQ(hiddenImage->color.a, c.last);
  EXPECT_TRUE(form->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Alphas, IndicatorFadeTest,
                         ::testing::Values(FadeCase{"In", 1, 0.0f, 1.0f},
                                           FadeCase{"Out", 0, 1.0f, 0.0f}),
                         [](const auto& param) { return param.param.name; });

TEST_F(IndicatorPanelTest, FadeKeepsAGraphicsOwnTransparency) {
  image->color.a = 0.5f;
  panel->FadeTransition(form->transform(), 1, 0.2f, false);
  Seconds(0.3);
  // The fade scales the graphic's own alpha: a full fade in of a half-transparent image ends at
  // 0.5 * 1 = 0.5, not at 1.
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

TEST_F(IndicatorPanelTest, MissingFormsAreLoggedOnTheFirstFrame) {
  // The set-up never assigned the edge form, so now both are missing. One missing form is not
  // enough for this message, as the last test expects no such log with just OnScreen set.
  panel->OnScreen = nullptr;
  Frames(1);
  EXPECT_TRUE(engine::Log::CapturedContains(
      "IndicatorPanel's off-screen & on-screen gameobject is not assigned!"));
}

TEST_F(IndicatorPanelTest, WithoutDamageOrSliderShowsNothingAndRaisesNothing) {
  panel->healthSlider = &UiObject("bar", &panel->gameObject()).AddComponent<engine::Slider>();
  panel->healthSlider->SetValue(0.3f);
  Frames(2);
  // With no damage component to read from, the slider keeps the value it was given.
  EXPECT_FLOAT_EQ(panel->healthSlider->value(), 0.3f);
  EXPECT_FALSE(engine::Log::CapturedContains("not assigned"));
}

}  // namespace
