#pragma once

namespace engine::shaders {

// Models lit by the sun (with its shadow map) and a sky-and-ground ambient, fading into fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the sun.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// A full-screen gradient from the horizon up to the zenith.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particle quads.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace engine::shaders
