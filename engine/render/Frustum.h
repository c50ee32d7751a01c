#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The space a view-projection sees (a camera's frustum or the sun's box), for leaving out
// what lies wholly outside it before it costs any drawing.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  // False only when the sphere lies wholly outside; a sphere across an edge is kept.
  bool Touches(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inward normal and offset, normalised
};

// The sphere around a model's box (low..high in its own units) placed by `matrix`.
struct BoundingSphere {
  glm::vec3 centre;
  float radius;

  static BoundingSphere Of(glm::vec3 low, glm::vec3 high, const glm::mat4& matrix);
};

}  // namespace engine
