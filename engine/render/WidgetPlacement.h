#pragma once

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

namespace engine {

class GameObject;
struct CanvasFit;

// Where a widget's rotations and scales (its own and its parents', each about its own pivot)
// and their local positions, as offsets from where the layout puts them, move its pixels.
struct WidgetPlacement {
  glm::mat2 linear{1.0f};
  glm::vec2 shift{0.0f};
  bool moved = false;

  glm::vec2 Apply(glm::vec2 pixel) const { return moved ? linear * pixel + shift : pixel; }

  static WidgetPlacement Of(const GameObject& object, const CanvasFit& fit);
};

}  // namespace engine
