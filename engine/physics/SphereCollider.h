/*
 * Declares a collider whose centre and radius are changed through setters, so that a new value
 * comes with a ShapeChanged call.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  void BuildShape(detail::ShapeBuilder& builder) const override;

  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
