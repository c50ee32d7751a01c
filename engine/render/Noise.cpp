/*
 * Gets noise that tiles by wrapping stb_perlin's lattice at the same `cells` that scales u and v;
 * `cells` must be a power of two, as stb requires.
 */
#include "engine/render/Noise.h"

#include <stb_perlin.h>

namespace engine {

float TilingNoise(float u, float v, int cells, float layer) {
  return stb_perlin_noise3(u * static_cast<float>(cells), v * static_cast<float>(cells), layer,
                           cells, cells, 0);
}

float TilingFractal(float u, float v, int cells, int octaves) {
  float sum = 0.0f, amplitude = 0.5f;
  // Doubling keeps it one.
  for (int i = 0; i < octaves; ++i, cells *= 2, amplitude *= 0.5f)
    sum += amplitude * TilingNoise(u, v, cells, static_cast<float>(i) * 7.3f);
  return sum;
}

}  // namespace engine
