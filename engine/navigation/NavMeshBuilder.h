#pragma once

#include <cstdint>
#include <memory>
#include <string>

class dtNavMesh;

namespace engine {

struct NavMeshAgentSettings;
struct NavMeshGeometry;

struct DetourMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using DetourMesh = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// What a mesh is made from: `arena` hashes the geometry alone, `input` the geometry, the
// agent and every build setting, so a change to any of them makes a different mesh.
struct NavMeshKey {
  std::uint64_t arena = 0;
  std::uint64_t input = 0;
};

// Runs level geometry through Recast into a single-tile Detour mesh. Internal to the
// navigation folder: game code goes through NavMesh.
class NavMeshBuilder {
 public:
  // Why the input cannot make a mesh, or empty.
  static std::string InputError(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent);
  // For input without an InputError.
  static NavMeshKey Key(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent);
  // Empty, with `error` saying why, for bad input or geometry with no drivable surface.
  static DetourMesh Build(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent,
                          std::string& error);
};

}  // namespace engine
