/*
 * Checks the culling geometry: whether a sphere touches a view frustum, and whether the sphere
 * built around a transformed box really encloses it. The frustum cases are a table run against one
 * fixed view, with spheres placed on either side of its planes. The bounding test tries the box's
 * corners one by one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/Frustum.h"

namespace {

// A 90-degree square view from the origin down -z, seeing 1 to 100 m.
glm::mat4 View() {
  // At 90 degrees and square aspect, the half width and half height of the view equal the depth,
  // which keeps the cases easy to work out.
  return glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) *
         glm::lookAt(glm::vec3(0.0f), {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
}

struct SphereCase {
  std::string name;
  glm::vec3 centre;
  float radius;
  bool touches;
};

class FrustumTest : public testing::TestWithParam<SphereCase> {};

TEST_P(FrustumTest, KeepsWhatCanShowAndDropsWhatCannot) {
  const SphereCase& c = GetParam();
  EXPECT_EQ(engine::Frustum(View()).Touches(c.centre, c.radius), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Spheres, FrustumTest,
                         testing::Values(SphereCase{"Ahead", {0, 0, -50}, 1, true},
                                         SphereCase{"Behind", {0, 0, 10}, 1, false},
                                         SphereCase{"BehindButReachingIn", {0, 0, 0.5f}, 2, true},
                                         SphereCase{"PastTheFarPlane", {0, 0, -103}, 2, false},
                                         SphereCase{"AcrossTheFarPlane", {0, 0, -101}, 2, true},
                                         SphereCase{"OffToTheSide", {30, 0, -20}, 5, false},
                                         SphereCase{"OverlappingTheSide", {22, 0, -20}, 5, true},
                                         SphereCase{"AboveTheView", {0, 40, -20}, 5, false},
                                         SphereCase{"BigEnoughToReachIn", {0, 40, -20}, 20, true}),
                         [](const testing::TestParamInfo<SphereCase>& param) {
                           return param.param.name;
                         });

TEST(BoundingSphereTest, CoversEveryCornerOfTheTurnedStretchedBox) {
  const glm::mat4 matrix =
      glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, -3}), 0.7f, {0, 1, 0}),
                 {4.0f, 0.5f, 2.0f});
  const glm::vec3 low(-0.5f, 0.0f, -1.0f), high(0.5f, 1.0f, 0.2f);
  const auto sphere = engine::BoundingSphere::Of(low, high, matrix);
  // The three low bits of i pick low or high for x, y and z: 5 is binary 101, so high x, low y,
  // high z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
    const glm::vec3 world(matrix * glm::vec4(corner, 1.0f));
    EXPECT_LE(glm::distance(world, sphere.centre), sphere.radius + 1e-4f) << i;
  }
  // Not the whole world either: at most the box's own diagonal.
  EXPECT_LE(sphere.radius, glm::length(glm::vec3(4.0f, 0.5f, 2.4f)));
}

}  // namespace
