#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshLibrary.h"

namespace engine {

// A triangle mesh. Convex, it is the hull of the vertices and may move with a body;
// otherwise the exact triangles, for static (or kinematic) level geometry only. A
// non-convex mesh on a moving body collides as its hull.
class MeshCollider : public Collider {
 public:
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  // A mesh of the MeshLibrary, such as a renderer's; an unknown name leaves no mesh.
  void SetMesh(const std::string& name);
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
  bool hasMesh() const { return mesh_ != nullptr; }
  const std::string& meshName() const { return meshName_; }

 private:
  void BuildShape(detail::ShapeBuilder& builder) const override;

  std::shared_ptr<const MeshData> mesh_;
  std::string meshName_;
  bool convex_ = false;
};

}  // namespace engine
