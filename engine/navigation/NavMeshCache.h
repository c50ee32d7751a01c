#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

// Built meshes kept as Detour's own tile data, one file per arena, so a level loads its mesh
// instead of building it. Internal to the navigation folder.
class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The mesh stored for `key`, or empty: silently when there is none, with a log line when
  // the file is damaged or was built from other input (the caller then builds it again).
  DetourMesh Load(const NavMeshKey& key) const;
  // Keeps the mesh for the next load. A folder that cannot be written only costs a warning.
  void Store(const NavMeshKey& key, const dtNavMesh& mesh) const;

 private:
  std::filesystem::path File(const NavMeshKey& key) const;

  std::filesystem::path folder_;
};

}  // namespace engine
