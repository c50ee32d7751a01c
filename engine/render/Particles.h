#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

// One camera-facing quad: centre, half extents along the camera's right and up (or along a
// streak's direction), colour.
struct Billboard {
  glm::vec3 centre;
  glm::vec3 right;
  glm::vec3 up;
  glm::vec4 colour;
};

struct BillboardBatch {
  std::vector<Billboard> blended;   // smoke: drawn over what is behind it
  std::vector<Billboard> additive;  // fire, sparks, flashes, tracers: add light
};

// The world's playing particle effects as billboards facing a camera with these axes, shaped
// by the effect's name ("Effect"/"Explosion": a fireball with sparks and smoke, "smoke",
// "muzzleFlash", "nitrous", "sparks", "fire", "debris"), plus a tracer streak behind every bullet
// in flight. Each effect is worked out from its own clock, so the same frame draws the same
// picture. `density` (0..1) scales how many particles each effect uses.
BillboardBatch CollectBillboards(glm::vec3 cameraRight, glm::vec3 cameraUp,
                                 glm::vec3 cameraPosition, float density);

}  // namespace engine
