/*
 * Checks how a camera maps world points to its viewport and the screen, which camera counts as
 * main, when a renderer is in view, and how a look-at constraint turns its object. Camera tests
 * set a 1920x1080 screen and compare projected points with values worked out by hand. Constraint
 * tests place named points, let frames run so the constraint acts, then compare the viewer's
 * forward vector. An unrotated object looks along +z in both groups.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LookAtConstraint.h"
#include "engine/ui/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Components are checked one by one without stopping, so a failure shows which axes are off. A NaN
// fails too, since no comparison with it holds.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public EngineTest {
 protected:
  // The pixel values expected below come from this size, so a test that wants another sets it
  // afterwards.
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetResolution(1920, 1080, true);
  }

  Camera& MakeCamera(glm::vec3 position, glm::vec3 eulerDegrees = {}) {
    auto& object = GameObject::Create("mainChaseCamera");
    object.transform().localPosition = position;
    object.transform().SetEulerAngles(eulerDegrees);
    return object.AddComponent<Camera>();
  }
};

TEST_F(CameraTest, PointStraightAheadLandsAtTheViewportCentre) {
  // Turned to look along +x, so a camera that ignores its transform misses.
  auto& camera = MakeCamera({5.0f, 2.0f, 0.0f}, {0.0f, 90.0f, 0.0f});
  // The camera stands at x = 5, so the point is 10 units ahead; that distance comes back as z,
  // next to the centre pixel (960, 540).
  const glm::vec3 ahead{15.0f, 2.0f, 0.0f};
  ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.0f});
  ExpectNear(camera.WorldToScreenPoint(ahead), {960.0f, 540.0f, 10.0f});
}

TEST_F(CameraTest, EdgeOfTheFieldOfViewLandsAtTheViewportEdge) {
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f});
  // The vertical field of view is 60 degrees, so half of it at depth 10 reaches 10 * tan(30) =
  // 5.77 units up, and the 16:9 aspect makes that 10.26 sideways.
  const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
  const float halfWidth = halfHeight * 1920.0f / 1080.0f;
  ExpectNear(camera.WorldToViewportPoint({0.0f, halfHeight, 10.0f}), {0.5f, 1.0f, 10.0f});
  ExpectNear(camera.WorldToViewportPoint({halfWidth, 0.0f, 10.0f}), {1.0f, 0.5f, 10.0f});
  // Left and below in the world is (0, 0) on the screen, so screen rows count from the bottom.
  ExpectNear(camera.WorldToScreenPoint({-halfWidth, -halfHeight, 10.0f}), {0.0f, 0.0f, 10.0f});
}

TEST_F(CameraTest, PointBehindReportsNegativeDepth) {
  // Turned half round to face -z, which puts +z points behind it. Only the sign of z tells them
  // from points in front.
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
  EXPECT_LT(camera.WorldToViewportPoint({0.0f, 0.0f, 5.0f}).z, 0.0f);
  EXPECT_LT(camera.WorldToScreenPoint({1.0f, 1.0f, 5.0f}).z, 0.0f);
  EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, 0.0f, -5.0f}).z, 5.0f, 1e-4f);
}

TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f});
  // The depth is 0 here, so a plain perspective divide would give infinity. The values themselves
  // are left open; they only have to be finite.
  const glm::vec3 screen = camera.WorldToScreenPoint({3.0f, 1.0f, 0.0f});
  EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
}

TEST_F(CameraTest, ViewportRectOffsetsTheScreenPoint) {
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f});
  camera.rect = {0.375f, 0.6f, 0.25f, 0.25f};  // a picture-in-picture shot
  const glm::vec3 ahead{0.0f, 0.0f, 10.0f};
  ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.0f});
  // The rect's centre is 0.375 + 0.125 = 0.5 of the width and 0.6 + 0.125 = 0.725 of the height:
  // pixels 960 and 783. The viewport point above is relative to the rect and does not move.
  ExpectNear(camera.WorldToScreenPoint(ahead), {960.0f, 783.0f, 10.0f});

  // The narrower rect keeps its own aspect: its edge is still the viewport's edge.
  camera.rect = {0.5f, 0.0f, 0.5f, 1.0f};
  // The rect is 960 pixels wide and 1080 high, which gives 5.13 units of half width at depth 10.
  // Its centre lies at three quarters of the screen, pixel 1440.
  const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * 960.0f / 1080.0f;
  ExpectNear(camera.WorldToScreenPoint({halfWidth, 0.0f, 10.0f}), {1920.0f, 540.0f, 10.0f});
  ExpectNear(camera.WorldToScreenPoint(ahead), {1440.0f, 540.0f, 10.0f});
}

TEST_F(CameraTest, ScreenPointFollowsTheResolution) {
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f});
  // Changed after the camera was made, so a size remembered at creation would fail here.
  Application::SetResolution(800, 600, false);
  ExpectNear(camera.WorldToScreenPoint({0.0f, 0.0f, 4.0f}), {400.0f, 300.0f, 4.0f});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({});  // untagged
  auto& off = MakeCamera({});
  off.gameObject().tag = "MainCamera";
  off.SetEnabled(false);
  auto& hidden = MakeCamera({});
  hidden.gameObject().tag = "MainCamera";
  hidden.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  auto& main = MakeCamera({});
  main.gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), &main);
  // It was created before the other tagged camera but enabled after it, so creation order decides
  // and not the order of enabling.
  off.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &off);
}

TEST_F(CameraTest, RendererIsVisibleOnlyInsideAnEnabledCamerasView) {
  auto& camera = MakeCamera({0.0f, 0.0f, 0.0f});
  camera.farClipPlane = 100.0f;
  auto& object = GameObject::Create("enemyCar");
  auto& renderer = object.AddComponent<MeshRenderer>();
  struct Case {
    glm::vec3 position;
    bool visible;
  };
  // At depth 20 the view reaches 11.5 units up and 20.5 sideways, so 10 up is seen and 40 sideways
  // is not. The other hidden places are behind the camera, too close to it, and past the far plane
  // at 100.
  const Case cases[] = {{{0.0f, 0.0f, 20.0f}, true},   {{0.0f, 0.0f, -20.0f}, false},
                        {{0.0f, 0.0f, 0.1f}, false},   {{0.0f, 0.0f, 150.0f}, false},
                        {{40.0f, 0.0f, 20.0f}, false}, {{0.0f, 10.0f, 20.0f}, true}};
  for (const Case& c : cases) {
    object.transform().localPosition = c.position;
    EXPECT_EQ(renderer.isVisible(), c.visible)
        << c.position.x << ", " << c.position.y << ", " << c.position.z;
  }

  // Back to a place that is in view, so the two checks below can fail only through the enabled
  // flags.
  object.transform().localPosition = {0.0f, 0.0f, 20.0f};
  renderer.SetEnabled(false);
  EXPECT_FALSE(renderer.isVisible());
  renderer.SetEnabled(true);
  camera.SetEnabled(false);
  EXPECT_FALSE(renderer.isVisible());
}

class LookAtConstraintTest : public EngineTest {
 protected:
  GameObject& Point(const char* name, glm::vec3 position) {
    auto& object = GameObject::Create(name);
    object.transform().localPosition = position;
    return object;
  }
};

TEST_F(LookAtConstraintTest, AimsAtTheWeightedAverageOfItsSources) {
  auto& viewer = Point("cutSceneCamera", {0.0f, 0.0f, 0.0f});
  auto& constraint = viewer.AddComponent<LookAtConstraint>();
  constraint.AddSource({Point("player", {10.0f, 0.0f, 10.0f}), 1.0f});
  constraint.AddSource({Point("boss", {-10.0f, 0.0f, 10.0f}), 3.0f});
  Frames(1);
  // (1 * (10, 0, 10) + 3 * (-10, 0, 10)) / 4 = (-5, 0, 10); normalised because forward has length
  // 1.
  ExpectNear(viewer.transform().forward(), glm::normalize(glm::vec3(-5.0f, 0.0f, 10.0f)));
}

// Each source lies in a direction of its own, so one that wrongly counts pulls the aim away from
// the player on +x. The destroyed one has the largest weight and would show most.
TEST_F(LookAtConstraintTest, IgnoresInactiveGoneAndWeightlessSources) {
  auto& viewer = Point("cutSceneCamera", {0.0f, 0.0f, 0.0f});
  auto& constraint = viewer.AddComponent<LookAtConstraint>();
  constraint.AddSource({Point("player", {10.0f, 0.0f, 0.0f}), 1.0f});
  auto& asleep = Point("asleep", {0.0f, 0.0f, -10.0f});
  asleep.SetActive(false);
  constraint.AddSource({asleep, 1.0f});
  auto& wreck = Point("wreck", {0.0f, 10.0f, 0.0f});
  constraint.AddSource({wreck, 5.0f});
  constraint.AddSource({Point("ignored", {0.0f, 0.0f, 10.0f}), 0.0f});
  Destroy(wreck);
  Frames(2);
  ExpectNear(viewer.transform().forward(), {1.0f, 0.0f, 0.0f});
}

TEST_F(LookAtConstraintTest, HoldsStillWhileInactiveAndSetSourceRetargets) {
  auto& viewer = Point("cutSceneCamera", {0.0f, 0.0f, 0.0f});
  auto& constraint = viewer.AddComponent<LookAtConstraint>();
  constraint.AddSource({Point("first", {10.0f, 0.0f, 0.0f}), 1.0f});
  constraint.constraintActive = false;
  Frames(1);
  // Still the unrotated direction, although a source with weight waits on +x.
  ExpectNear(viewer.transform().forward(), {0.0f, 0.0f, 1.0f});

  constraint.constraintActive = true;
  constraint.SetSource(0, {Point("subject", {-10.0f, 0.0f, 0.0f}), 1.0f});
  // There is only source 0, so index 3 is logged and dropped: the list does not grow and the aim
  // stays on the subject.
  constraint.SetSource(3, {Point("stray", {0.0f, 0.0f, -10.0f}), 1.0f});
  Frames(1);
  ExpectNear(viewer.transform().forward(), {-1.0f, 0.0f, 0.0f});
  EXPECT_EQ(constraint.sourceCount(), 1u);
  EXPECT_TRUE(Log::CapturedContains("has no source 3"));
}

TEST_F(LookAtConstraintTest, SourceStraightOverheadGivesAUsableRotation) {
  auto& viewer = Point("cutSceneCamera", {0.0f, 0.0f, 0.0f});
  auto& constraint = viewer.AddComponent<LookAtConstraint>();
  // The aim is parallel to the world's up axis, where the usual cross product with up is zero and
  // normalising it would give NaN.
  constraint.AddSource({Point("jumper", {0.0f, 20.0f, 0.0f}), 1.0f});
  Frames(1);
  ExpectNear(viewer.transform().forward(), {0.0f, 1.0f, 0.0f});
}

}  // namespace
