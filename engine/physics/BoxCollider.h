/*
 * Holds a box in its object's frame, by default one unit wide and centred, which BuildShape
 * describes to the physics world.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size);

 private:
  void BuildShape(detail::ShapeBuilder& builder) const override;

  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace engine
