/*
 * Builds a widget's vertex grid, then passes the one vector through the object's enabled effects,
 * so each works on what the previous one left.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/GameObject.h"

namespace engine {

std::vector<UIVertex> BuildWidgetMesh(const GameObject& object, const Rect& rect, Color color,
                                      int cells) {
  std::vector<UIVertex> vertices;
  // `cells` must be at least 1, as it is the divisor.
  const auto step = 1.0f / static_cast<float>(cells);
  // The bounds are inclusive because quads share corners: 2 cells give 3 x 3 = 9 vertices.
  for (int row = 0; row <= cells; ++row)
    for (int column = 0; column <= cells; ++column)
      vertices.push_back({{rect.x + rect.width * step * static_cast<float>(column),
                           rect.y + rect.height * step * static_cast<float>(row)},
                          color});
  for (BaseMeshEffect* effect : object.GetComponents<BaseMeshEffect>())
    if (effect->isActiveAndEnabled()) effect->ModifyMesh(vertices);
  return vertices;
}

bool HasMeshEffect(const GameObject& object) {
  for (const BaseMeshEffect* effect : object.GetComponents<BaseMeshEffect>())
    if (effect->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace engine
