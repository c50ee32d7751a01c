#pragma once

// Bullet inside: include only from .cpp files of engine/.
#include <btBulletDynamicsCommon.h>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/physics/MeshLibrary.h"

namespace engine::detail {

struct BuiltShape {
  std::unique_ptr<btTriangleMesh> triangles;        // what a concave shape points at
  std::unique_ptr<btCollisionShape> shape;          // null: the collider takes no part
  btTransform offset = btTransform::getIdentity();  // the collider's centre, scaled
};

// Turns a collider's description into a Bullet shape with its object's scale baked in.
class ShapeBuilder {
 public:
  ShapeBuilder(glm::vec3 scale, bool allowConcave, const std::string& owner)
      : scale_(glm::abs(scale)), allowConcave_(allowConcave), owner_(owner) {}

  void Box(glm::vec3 center, glm::vec3 size);
  void Sphere(glm::vec3 center, float radius);
  void Capsule(glm::vec3 center, float radius, float height, int axis);
  void Mesh(const MeshData& mesh, bool convex);

  BuiltShape Take() { return std::move(built_); }

 private:
  bool Usable(glm::vec3 center, float dimension, const char* what);
  void Place(glm::vec3 center);

  glm::vec3 scale_;
  bool allowConcave_;
  const std::string& owner_;
  BuiltShape built_;
};

}  // namespace engine::detail
