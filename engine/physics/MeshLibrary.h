#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshData {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// Triangle meshes by name, as renderers name them. "Cube" (a unit cube about the origin)
// is always there.
class MeshLibrary {
 public:
  static void Register(const std::string& name, MeshData mesh);
  // Null when no mesh has that name.
  static std::shared_ptr<const MeshData> Find(const std::string& name);
};

}  // namespace engine
