/*
 * Collects level ground as indexed triangles and obstacles as plain boxes.
 */
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

void NavMeshGeometry::AddGroundQuad(glm::vec3 center, glm::vec2 size) {
  const float hx = size.x * 0.5f;
  const float hz = size.y * 0.5f;
  // New indices start after the vertices already there: with 4 present, the triangles are 4 5 6
  // and 4 6 7, both facing up.
  const int first = static_cast<int>(vertices.size());
  vertices.push_back(center + glm::vec3(-hx, 0.0f, -hz));
  vertices.push_back(center + glm::vec3(-hx, 0.0f, hz));
  vertices.push_back(center + glm::vec3(hx, 0.0f, hz));
  vertices.push_back(center + glm::vec3(hx, 0.0f, -hz));
  for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
}

void NavMeshGeometry::AddBoxObstacle(glm::vec3 center, glm::vec3 size) {
  obstacles.push_back({center, size});
}

}  // namespace engine
