/*
 * Declares a capsule-shaped collider whose setters each have the physics world rebuild its shape.
 */
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height counts both caps.
class CapsuleCollider : public Collider {
 public:
  // The values are passed on as axis indices, so they must not be renumbered.
  enum class Direction { X = 0, Y = 1, Z = 2 };

  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

 private:
  void BuildShape(detail::ShapeBuilder& builder) const override;

  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  // With the default radius of 0.5, this leaves a straight middle of 1.
  float height_ = 2.0f;
  Direction direction_ = Direction::Y;
};

}  // namespace engine
