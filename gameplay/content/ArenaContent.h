#pragma once

#include "engine/navigation/NavMeshGeometry.h"

namespace game {

// The arenas of the four environments, from the "environments" resource: ground, walls,
// obstacles, ramps and props, each a box collider with a mesh renderer, and breakable props
// that cars smash through, and the pads that offer the player's car its rocket or shield. The
// ground and the ramps are what cars drive on; obstacles, walls and props are cut out of the
// navigation mesh.
class ArenaContent {
 public:
  // Builds the arena of `environment` in the scene being built and adds its drivable surfaces
  // and obstacles to `walkable`. False when there is no such arena.
  static bool Build(int environment, engine::NavMeshGeometry& walkable);
  // Sets the renderer's sky, sun and fog to those of `environment`'s arena.
  static void ApplyAir(int environment);
};

}  // namespace game
