#pragma once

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

// Runs level geometry through Recast into a single-tile Detour mesh. Internal to the
// navigation folder: game code goes through NavMesh.
class NavMeshBuilder {
 public:
  // Empty, with `error` saying why, for bad input or geometry with no drivable surface.
  static DetourMesh Build(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent,
                          std::string& error);
};

}  // namespace engine
