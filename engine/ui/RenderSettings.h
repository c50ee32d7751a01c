#pragma once

#include <glm/vec3.hpp>

namespace engine {

// The light and air of the loaded world, set by whoever builds it (an arena) and read by the
// window's renderer. A new engine starts with a clear midday sky.
struct RenderSettings {
  glm::vec3 skyZenith{0.33f, 0.55f, 0.85f};
  glm::vec3 skyHorizon{0.72f, 0.82f, 0.9f};  // also the fog's colour
  glm::vec3 groundAmbient{0.32f, 0.28f, 0.22f};
  glm::vec3 skyAmbient{0.45f, 0.5f, 0.58f};
  glm::vec3 sunColour{0.95f, 0.9f, 0.8f};
  glm::vec3 toSun{0.35f, 0.9f, -0.25f};     // need not be normalised
  glm::vec3 dustColour{0.7f, 0.62f, 0.5f};  // what wheels throw up
  float exposure = 1.0f;  // before the filmic curve: under 1 keeps bright snow from clipping
  float fogStart = 60.0f;
  float fogEnd = 420.0f;

  static RenderSettings& Current();
};

}  // namespace engine
