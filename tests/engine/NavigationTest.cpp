/*
 * Builds navigation meshes from small made-up levels and checks the point and path queries on
 * them. Geometry helpers supply flat ground, ramps and obstacles; a test passes one to
 * NavMesh::Build and then queries the mesh through static calls, so the current mesh is shared
 * state and Build has to come first. Results are compared with the ideal geometry within a
 * tolerance, since the mesh is made of voxels. The remaining tests cover builds that must fail,
 * clearing the mesh, replacing the engine and input that is not finite.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <string>
#include <utility>

#include "engine/navigation/NavMesh.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1.0f;  // two voxels of the mesh

// The quad is given as centre and size, so the ground reaches from -50 to 50 in x and z. It has
// four vertices, numbered 0 to 3, on which the bad index cases rely.
NavMeshGeometry FlatGround() {
  NavMeshGeometry geometry;
  geometry.AddGroundQuad({0.0f, 0.0f, 0.0f}, {100.0f, 100.0f});
  return geometry;
}

// A 20 x 20 ramp about the origin rising along +x.
NavMeshGeometry Ramp(float degrees) {
  // Half the length as seen from above; the slope itself stays 20 long at any angle. At 30 degrees
  // run is 8.66 and rise is 5, so x goes from -8.66 to 8.66 and y from -5 to 5.
  const float run = 10.0f * std::cos(glm::radians(degrees));
  const float rise = 10.0f * std::sin(glm::radians(degrees));
  NavMeshGeometry geometry;
  geometry.vertices = {
      {-run, -rise, -10.0f}, {-run, -rise, 10.0f}, {run, rise, 10.0f}, {run, rise, -10.0f}};
  // The order of corners makes the triangles face up: the cross product of the first one's edges
  // has a positive y. Turned round, the ramp would not count as ground.
  geometry.indices = {0, 1, 2, 0, 2, 3};
  return geometry;
}

// Height counts as much as ground distance, so a point on the wrong level fails too.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) <= kTolerance; }

// Starting at 1 pairs each corner with the one before it. A path with no corner or just one has
// length 0.
float Length(const NavMeshPath& path) {
  float length = 0.0f;
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    length += glm::distance(path.corners[i - 1], path.corners[i]);
  return length;
}

// Whether the segment p-q passes through the rectangle [min, max] on the ground plane.
bool CrossesFootprint(glm::vec3 p, glm::vec3 q, glm::vec2 min, glm::vec2 max) {
  // The y of these 2D vectors holds the world's z.
  const glm::vec2 from(p.x, p.z);
  const glm::vec2 d = glm::vec2(q.x, q.z) - from;
  // The part of the segment that may still be inside, as fractions from p (0) to q (1). Each axis
  // narrows it, and the segment misses the rectangle once nothing is left.
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // Along this axis the segment hardly moves, so dividing by d would blow up. It is either
    // between the two sides for its whole length, and the axis sets no limit, or outside them and
    // cannot cross.
    if (std::abs(d[axis]) < 1e-6f) {
      if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
      continue;
    }
    // For a run from x = -20 to 20 past sides at -2.75 and 2.75 these are 17.25 / 40 = 0.43 and
    // 22.75 / 40 = 0.57.
    float a = (min[axis] - from[axis]) / d[axis];
    float b = (max[axis] - from[axis]) / d[axis];
    // A segment running towards smaller values meets the far side first.
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    // Equal values pass, so touching an edge or a corner counts as crossing.
    if (enter > leave) return false;
  }
  return true;
}

class NavigationTest : public EngineTest {};

// One query on the flat ground. `expected` is ignored when `found` is false, and those rows leave
// it empty.
struct SampleCase {
  const char* name;
  glm::vec3 source;
  float maxDistance;
  int areaMask;
  bool found;
  glm::vec3 expected;  // where the hit lands when found
};

class SamplePositionTest : public NavigationTest,
                           public ::testing::WithParamInterface<SampleCase> {};

// The 100 x 100 ground ends at 50; the mesh keeps the car's 1.5 radius from the edge.
TEST_P(SamplePositionTest, FindsTheNearestPointWithinTheDistanceOnly) {
  const SampleCase& c = GetParam();
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  NavMeshHit hit;
  // The return value and the hit's own flag must tell the same story, for misses as well.
  EXPECT_EQ(NavMesh::SamplePosition(c.source, c.maxDistance, hit, c.areaMask), c.found);
  EXPECT_EQ(hit.hit, c.found);
  if (!c.found) return;
  EXPECT_TRUE(Near(hit.position, c.expected))
      << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
  // The distance is measured from the source as given to the point found, height included. It is
  // checked against the actual hit, not the ideal one, hence the much finer tolerance.
  EXPECT_NEAR(hit.distance, glm::distance(c.source, hit.position), 1e-4f);
  EXPECT_LE(hit.distance, c.maxDistance);
}

INSTANTIATE_TEST_SUITE_P(
    FlatGround, SamplePositionTest,
    ::testing::Values(
        SampleCase{"FiveAbove", {0, 5, 0}, 10, NavMesh::AllAreas, true, {0, 0, 0}},
        SampleCase{"BelowTheGround", {3, -4, 7}, 10, NavMesh::AllAreas, true, {3, 0, 7}},
        SampleCase{"FifteenAbove", {0, 15, 0}, 10, NavMesh::AllAreas, false, {}},
        SampleCase{"BesideTheEdge", {55, 0, 0}, 10, NavMesh::AllAreas, true, {48.5f, 0, 0}},
        SampleCase{"FifteenBesideTheEdge", {65, 0, 0}, 10, NavMesh::AllAreas, false, {}},
        // Within 10 along each axis of the corner, but 12 away from it.
        SampleCase{"DiagonallyPastTheCorner", {57, 0, 57}, 10, NavMesh::AllAreas, false, {}},
        SampleCase{"AreaMaskWithoutTheGround", {0, 5, 0}, 10, 0, false, {}},
        SampleCase{"AreaMaskWithTheGround", {0, 5, 0}, 10, 1, true, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<SampleCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(NavigationTest, SamplingInsideAnObstacleLandsClearOfIt) {
  NavMeshGeometry geometry = FlatGround();
  // Centre and size again: the box covers -2 to 2 in x and z and stands on the ground, its middle
  // at half its height.
  geometry.AddBoxObstacle({0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 4.0f});
  ASSERT_TRUE(NavMesh::Build(geometry));
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0.5f, 0.0f, 0.0f}, 10.0f, hit));
  // The box ends at 2 and the mesh keeps 1.5 from it, so the point lies at 3.5 or further along x
  // or z, and 2.5 is the least accepted. The larger of the two is taken because leaving a square
  // on one axis is enough.
  EXPECT_GE(std::max(std::abs(hit.position.x), std::abs(hit.position.z)), 2.0f + 1.5f - kTolerance);
}

TEST_F(NavigationTest, PathAroundAWallKeepsClearOfItAndReachesTheGoal) {
  NavMeshGeometry geometry = FlatGround();
  // The wall spans z -30 to 30 and leaves open ground beyond both ends, so there is a way round.
  geometry.AddBoxObstacle({0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 60.0f});
  ASSERT_TRUE(NavMesh::Build(geometry));
  const glm::vec3 start(-20.0f, 0.0f, 0.0f);
  const glm::vec3 goal(20.0f, 0.0f, 0.0f);

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(start, goal, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, at least one turn and goal. A straight line through the wall would have just two
  // corners.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_TRUE(Near(path.corners.front(), start));
  EXPECT_TRUE(Near(path.corners.back(), goal));
  // Going round an end of the wall (z = +-30) from 20 units either side is at least this long.
  EXPECT_GT(Length(path), 2.0f * std::sqrt(20.0f * 20.0f + 30.0f * 30.0f));
  // Half the car's radius, 0.75 for a radius of 1.5, is added round the wall. The other half is
  // left as room for the coarseness of the mesh.
  const float clearance = NavMeshAgentSettings{}.radius * 0.5f;
  for (std::size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesFootprint(path.corners[i - 1], path.corners[i],
                                  {-2.0f - clearance, -30.0f - clearance},
                                  {2.0f + clearance, 30.0f + clearance}))
        << "segment " << i;
}

// Detour ends a partial path on the reachable polygon it rates nearest to the goal, which
// lies on the facing edge but not necessarily straight across from the goal.
TEST_F(NavigationTest, PathToAnUnreachableIslandIsPartialAndEndsAtTheFacingEdge) {
  NavMeshGeometry geometry = FlatGround();
  // The island covers x 85 to 115, which leaves a gap of 35 units between it and the ground's edge
  // at 50.
  geometry.AddGroundQuad({100.0f, 0.0f, 0.0f}, {30.0f, 30.0f});
  ASSERT_TRUE(NavMesh::Build(geometry));
  const glm::vec3 goal(100.0f, 0.0f, 0.0f);
  NavMeshHit onIsland;
  // The goal must be on the mesh itself; otherwise the partial path could come from a goal with no
  // ground instead of from the gap.
  ASSERT_TRUE(NavMesh::SamplePosition(goal, 1.0f, onIsland));

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, goal, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners.empty());
  const glm::vec3 end = path.corners.back();
  // The ground's edge at 50 less the 1.5 radius.
  EXPECT_NEAR(end.x, 48.5f, kTolerance);
  EXPECT_LE(std::abs(end.z), 50.0f);
}

TEST_F(NavigationTest, PathEndOffTheMeshIsInvalid) {
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  NavMeshPath path;
  // A left-over corner from an earlier query: a failed one has to empty the path, not just mark it
  // as invalid.
  path.corners.push_back({1.0f, 2.0f, 3.0f});
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

// A 100 x 100 ground with a 20-unit ramp up along +x from x = 10 to a lip 6 high at x = 30.
NavMeshGeometry GroundWithRamp() {
  NavMeshGeometry geometry = FlatGround();
  // The ramp's indices count from here, since its vertices are added behind those of the ground.
  const int first = static_cast<int>(geometry.vertices.size());
  geometry.vertices.insert(
      geometry.vertices.end(),
      {{10.0f, 0.0f, -5.0f}, {10.0f, 0.0f, 5.0f}, {30.0f, 6.0f, 5.0f}, {30.0f, 6.0f, -5.0f}});
  // The same order of corners as in Ramp, so these triangles face up as well. Rising 6 over 20
  // units is about 17 degrees, well within what the car can drive.
  geometry.indices.insert(geometry.indices.end(),
                          {first, first + 1, first + 2, first, first + 2, first + 3});
  return geometry;
}

// A query with an end away from the mesh. `expectedEnd` is where the last corner should land,
// which differs from `end` when the target is in the air or past the edge.
struct PathEndCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 end;
  NavMeshPathStatus status;
  glm::vec3 expectedEnd;  // where the path ends, on the mesh
};

class PathEndTest : public NavigationTest, public ::testing::WithParamInterface<PathEndCase> {};

// Where drivers' path queries used to fail: a car in the air, above a ramp, at the arena's edge.
TEST_P(PathEndTest, EndsOffTheMeshNearbyStillGiveAPath) {
  const PathEndCase& c = GetParam();
  ASSERT_TRUE(NavMesh::Build(GroundWithRamp()));
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(c.start, c.end, path));
  EXPECT_EQ(path.status, c.status);
  // A real path has a start and an end; a single corner would leave a driver nothing to follow.
  ASSERT_GE(path.corners.size(), 2u);
  EXPECT_TRUE(Near(path.corners.back(), c.expectedEnd))
      << path.corners.back().x << ", " << path.corners.back().y << ", " << path.corners.back().z;
}

// Ends in the air are brought down to the surface below, and the path still counts as complete.
// Above the ramp that surface is not the ground: at x = 20 the ramp is half way up, at a height of
// 3. A target past the edge at x = 54 is off to the side instead, so the path stops at 48.5 and is
// partial.
INSTANTIATE_TEST_SUITE_P(Ends, PathEndTest,
                         ::testing::Values(PathEndCase{"TargetHighInTheAir",
                                                       {-30.0f, 0.0f, -30.0f},
                                                       {-20.0f, 9.0f, 20.0f},
                                                       NavMeshPathStatus::PathComplete,
                                                       {-20.0f, 0.0f, 20.0f}},
                                           PathEndCase{"TargetJustOverTheGround",
                                                       {-30.0f, 0.0f, -30.0f},
                                                       {-20.0f, 3.0f, 20.0f},
                                                       NavMeshPathStatus::PathComplete,
                                                       {-20.0f, 0.0f, 20.0f}},
                                           PathEndCase{"TargetFlyingOffTheRamp",
                                                       {-30.0f, 0.0f, 0.0f},
                                                       {20.0f, 9.5f, 0.0f},
                                                       NavMeshPathStatus::PathComplete,
                                                       {20.0f, 3.0f, 0.0f}},
                                           PathEndCase{"DriverInTheAir",
                                                       {-30.0f, 8.0f, -30.0f},
                                                       {20.0f, 0.0f, -30.0f},
                                                       NavMeshPathStatus::PathComplete,
                                                       {20.0f, 0.0f, -30.0f}},
                                           PathEndCase{"TargetPastTheArenaEdge",
                                                       {0.0f, 0.0f, -30.0f},
                                                       {54.0f, 0.0f, -30.0f},
                                                       NavMeshPathStatus::PathPartial,
                                                       {48.5f, 0.0f, -30.0f}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The other side of the limit from the cases above. There a target 9.5 up or 5.5 from the mesh
// sideways is accepted; here 21.5 sideways and 20 up are refused.
TEST_F(NavigationTest, TargetFarOutOfTheArenaHasNoPath) {
  ASSERT_TRUE(NavMesh::Build(GroundWithRamp()));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, {70.0f, 0.0f, 0.0f}, path));
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, {0.0f, 20.0f, 0.0f}, path))
      << "higher than any jump";
}

struct SlopeCase {
  float degrees;
  bool drivable;
};

class RampSlopeTest : public NavigationTest, public ::testing::WithParamInterface<SlopeCase> {};

// The default car drives slopes up to 35 degrees.
TEST_P(RampSlopeTest, RampCountsAsGroundOnlyUpToTheMaximumSlope) {
  // The ramp is the only geometry, so when it is too steep no mesh is left and the build itself
  // fails.
  const SlopeCase& c = GetParam();
  EXPECT_EQ(NavMesh::Build(Ramp(c.degrees)), c.drivable);
  NavMeshHit hit;
  // The ramp passes through the origin at any angle, so a point 1 above it is within the 2 allowed
  // whenever there is a mesh.
  EXPECT_EQ(NavMesh::SamplePosition({0.0f, 1.0f, 0.0f}, 2.0f, hit), c.drivable);
}

INSTANTIATE_TEST_SUITE_P(Slopes, RampSlopeTest,
                         ::testing::Values(SlopeCase{0.0f, true}, SlopeCase{30.0f, true},
                                           SlopeCase{40.0f, false}, SlopeCase{60.0f, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& param) {
                           // The cast drops any fraction, so two slopes that share their whole
                           // degrees would get the same test name, which GoogleTest does not
                           // accept.
                           return std::to_string(static_cast<int>(param.param.degrees)) + "degrees";
                         });

// An input that Build must turn down. The geometry is a function, so it is made when the test runs
// and not when the suite is registered. Empty braces for the agent mean the default car, and
// `reason` is the text that follows the common prefix in the log.
struct BadBuildCase {
  const char* name;
  std::function<NavMeshGeometry()> geometry;
  NavMeshAgentSettings agent;
  const char* reason;
};

class BadBuildTest : public NavigationTest, public ::testing::WithParamInterface<BadBuildCase> {};

// A failed build must not leave the previous level's mesh behind.
TEST_P(BadBuildTest, FailsWithItsReasonAndLeavesNoMesh) {
  const BadBuildCase& c = GetParam();
  // A good build first, so that there is a mesh to lose. The queries below would succeed on this
  // flat ground, so their failure shows that the mesh is gone.
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  EXPECT_FALSE(NavMesh::Build(c.geometry(), c.agent));
  EXPECT_TRUE(Log::CapturedContains(std::string("NavMesh build failed: ") + c.reason));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 5.0f, 0.0f}, 10.0f, hit));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, path));
}

// Keeps the flat ground's four vertices and replaces just the indices, so the vertices cannot be
// the cause of a failure.
NavMeshGeometry WithIndices(std::vector<int> indices) {
  NavMeshGeometry geometry = FlatGround();
  geometry.indices = std::move(indices);
  return geometry;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadBuildTest,
    ::testing::Values(
        BadBuildCase{"Empty", [] { return NavMeshGeometry{}; }, {}, "the level has no geometry"},
        BadBuildCase{"PartTriangle",
                     [] {
                       // One whole triangle and one index left over.
                       return WithIndices({0, 1, 2, 0});
                     },
                     {},
                     "the index count 4 is not a whole number of triangles"},
        BadBuildCase{"IndexPastTheVertices",
                     [] {
                       // The first index past the end, as the vertices are numbered 0 to 3.
                       return WithIndices({0, 1, 4});
                     },
                     {},
                     "index 4 is out of range for 4 vertices"},
        BadBuildCase{"NotFiniteVertex",
                     [] {
                       NavMeshGeometry geometry = FlatGround();
                       // A single bad coordinate is enough, and the message has to name the vertex
                       // that holds it.
                       geometry.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
                       return geometry;
                     },
                     {},
                     "vertex 2 is not finite"},
        BadBuildCase{"FacingDown",
                     [] {
                       // Both triangles are wound the other way round from those of the ramp, so
                       // they face down and the car has nothing to stand on.
                       return WithIndices({0, 2, 1, 0, 3, 2});
                     },
                     {},
                     "no drivable surface"},
        BadBuildCase{"NarrowerThanTheCar",
                     [] {
                       NavMeshGeometry geometry;
                       // Keeping 1.5 from both sides would need more than 3 units, so nothing
                       // remains of a quad 2 wide.
                       geometry.AddGroundQuad({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f});
                       return geometry;
                     },
                     {},
                     "no drivable surface"},
        BadBuildCase{"FlatObstacle",
                     [] {
                       NavMeshGeometry geometry = FlatGround();
                       // A height of zero alone makes the box invalid; its other two sides are
                       // fine.
                       geometry.AddBoxObstacle({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f});
                       return geometry;
                     },
                     {},
                     "obstacle 0 has no finite positive size"},
        BadBuildCase{
            "ZeroRadius", FlatGround, {0.0f, 2.0f, 0.4f, 35.0f}, "agent settings out of range"},
        BadBuildCase{"TooLargeForOneMesh",
                     [] {
                       NavMeshGeometry geometry;
                       // Just the length is excessive, yet the message is expected to give both
                       // measures.
                       geometry.AddGroundQuad({0.0f, 0.0f, 0.0f}, {5000.0f, 100.0f});
                       return geometry;
                     },
                     {},
                     "the level spans 5000 x 100 units"}),
    [](const ::testing::TestParamInfo<BadBuildCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(NavigationTest, ClearDropsTheMesh) {
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  // The same query finds the ground at a distance of 5 while the mesh exists, so the miss below
  // comes from Clear.
  NavMesh::Clear();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 5.0f, 0.0f}, 10.0f, hit));
  EXPECT_FALSE(hit.hit);
}

TEST_F(NavigationTest, NewEngineStartsWithoutAMesh) {
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  // The old engine has to be gone before the new one is made. Assigning straight away would
  // construct the second while the first still existed, and destroy the first afterwards.
  engine.reset();
  engine = std::make_unique<Engine>();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 5.0f, 0.0f}, 10.0f, hit));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, path));
  // A query without a mesh still sets the status, so callers can rely on it after a failure.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavigationTest, NotFiniteQueriesAreRefusedWithAWarning) {
  ASSERT_TRUE(NavMesh::Build(FlatGround()));
  // Comparisons with NaN come out false, so a plain range check can let it through. The tests
  // place it in the point, in the distance and in a single coordinate of a path's end.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({nan, 0.0f, 0.0f}, 10.0f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, nan, hit));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, 0.0f}, {0.0f, nan, 0.0f}, path));
  EXPECT_TRUE(Log::CapturedContains("NavMesh.SamplePosition needs a finite point"));
  EXPECT_TRUE(Log::CapturedContains("NavMesh.CalculatePath needs finite start and end points"));
}

}  // namespace
