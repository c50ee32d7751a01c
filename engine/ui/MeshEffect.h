#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

// One corner of a widget's drawn mesh, in the units of the rectangle it was built over.
struct UIVertex {
  glm::vec2 position{0.0f};
  Color color;
};

// Rewrites the mesh of the widget on its object each time the mesh is built.
class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;
};

// A widget's mesh: a grid of cells x cells quads over `rect` in `color`, then every active
// mesh effect on the object in component order. Row-major from the lower-left corner.
std::vector<UIVertex> BuildWidgetMesh(const GameObject& object, const Rect& rect, Color color,
                                      int cells);
bool HasMeshEffect(const GameObject& object);

}  // namespace engine
