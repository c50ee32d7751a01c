#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

// The car the mesh is built for: the mesh keeps `radius` away from walls, leaves out
// places lower than `height`, steps up at most `maxClimb` and drives slopes up to `maxSlope`.
struct NavMeshAgentSettings {
  float radius = 1.5f;
  float height = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 35.0f;  // degrees
};

struct NavMeshHit {
  glm::vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<glm::vec3> corners;  // start and end included
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

// The current level's navigation mesh. A new engine starts without one; every query then
// finds nothing.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // Replaces the current mesh. On failure it logs why and leaves no mesh, so a level never
  // keeps the previous level's mesh.
  static bool Build(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent = {});
  static void Clear();

  // The nearest point on the mesh no farther than maxDistance from source.
  static bool SamplePosition(glm::vec3 source, float maxDistance, NavMeshHit& hit,
                             int areaMask = AllAreas);

  // True for a complete path, and for a partial one when `end` cannot be reached: that one
  // ends on the reachable polygon the search rates nearest to `end`. An end in the air counts
  // as the mesh below it (up to 12 units down); one up to 15 units across from the mesh (out
  // of the arena) is stood in for by the nearest point of the mesh, and the path is partial.
  // False (PathInvalid, no corners) when start or end is farther from the mesh.
  static bool CalculatePath(glm::vec3 start, glm::vec3 end, NavMeshPath& path);
};

}  // namespace engine
