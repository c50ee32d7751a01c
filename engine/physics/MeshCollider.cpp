/*
 * Holds a shared mesh, either found by name or given as raw triangles, and offers it to the shape
 * builder.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

void MeshCollider::SetConvex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::SetMesh(const std::string& name) {
  meshName_ = name;
  // Looked up once, so registering another mesh under this name later does not alter this
  // collider.
  mesh_ = MeshLibrary::Find(name);
  if (!mesh_)
    Log::Error("Physics: the mesh collider of '" + gameObject().name + "' asked for the mesh '" +
               name + "', which does not exist");
  // Runs for an unknown name too, so the previous shape does not linger.
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  meshName_.clear();
  mesh_ = std::make_shared<const MeshData>(MeshData{std::move(vertices), std::move(indices)});
  ShapeChanged();
}

void MeshCollider::BuildShape(detail::ShapeBuilder& builder) const {
  if (mesh_) builder.Mesh(*mesh_, convex_);
}

}  // namespace engine
