#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// An axis-aligned box that cars cannot drive through; its footprint is cut out of the mesh.
struct NavMeshObstacle {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
};

// The walkable surfaces of a level as a triangle soup. A triangle counts as ground only
// when (b - a) x (c - a) points up, so ceilings and the undersides of ramps stay out.
struct NavMeshGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;  // three per triangle
  std::vector<NavMeshObstacle> obstacles;

  // A flat rectangle of size.x by size.y (along world z) facing up.
  void AddGroundQuad(glm::vec3 center, glm::vec2 size);
  void AddBoxObstacle(glm::vec3 center, glm::vec3 size);
};

}  // namespace engine
