/*
 * Maps names to shared, immutable meshes, with a built-in cube as the fallback for its name.
 */
#include "engine/physics/MeshLibrary.h"

#include <map>

#include "engine/Static.h"

namespace engine {
namespace {

Static<std::map<std::string, std::shared_ptr<const MeshData>>> meshes;

std::shared_ptr<const MeshData> Cube() {
  static const auto cube = [] {
    auto mesh = std::make_shared<MeshData>();
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
      mesh->vertices.push_back(
          {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // Two triangles per face, wound outward.
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return std::shared_ptr<const MeshData>(std::move(mesh));
  }();
  return cube;
}

}  // namespace

void MeshLibrary::Register(const std::string& name, MeshData mesh) {
  // Replacing a name leaves holders of the old mesh with their own shared copy.
  meshes.get()[name] = std::make_shared<const MeshData>(std::move(mesh));
}

std::shared_ptr<const MeshData> MeshLibrary::Find(const std::string& name) {
  if (auto it = meshes.get().find(name); it != meshes.get().end()) return it->second;
  // Reached only when nothing is registered under the name, so a registered "Cube" wins.
  return name == "Cube" ? Cube() : nullptr;
}

}  // namespace engine
