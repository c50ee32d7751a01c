/*
 * Collects eight world-space box corners for each enabled mesh renderer under a root. Each mesh is
 * measured in its own space first, and only the corners go through the renderer's transform, so a
 * turned object keeps a box turned with it.
 */
#include "foundation/DrawnBounds.h"

#include <glm/common.hpp>

#include "engine/GameObject.h"
#include "engine/physics/MeshLibrary.h"
#include "engine/ui/MeshRenderer.h"

namespace game {

std::vector<glm::vec3> DrawnCorners(const engine::GameObject& root) {
  std::vector<glm::vec3> corners;
  root.ForEachComponentInChildren<engine::MeshRenderer>([&corners](engine::MeshRenderer& drawn) {
    if (!drawn.enabled()) return;
    const auto mesh = engine::MeshLibrary::Find(drawn.mesh.empty() ? "Cube" : drawn.mesh);
    if (!mesh || mesh->vertices.empty()) return;
    glm::vec3 low = mesh->vertices.front();
    glm::vec3 high = low;
    for (const glm::vec3& vertex : mesh->vertices) {
      low = glm::min(low, vertex);
      high = glm::max(high, vertex);
    }
    const engine::Transform& place = drawn.transform();
    // Bits 0, 1 and 2 choose high over low on x, y and z: corner 5 (binary 101) is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner)
      corners.push_back(place.TransformPoint(
          {corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
  });
  return corners;
}

}  // namespace game
