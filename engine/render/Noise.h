#pragma once

namespace engine {

// Perlin noise at (u, v) in 0..1 over a lattice of `cells` a side that wraps, so a picture
// made from it tiles; `layer` picks an independent field. About -1..1.
float TilingNoise(float u, float v, int cells, float layer = 0.0f);

// Octaves of TilingNoise, each twice as fine and half as strong as the one before.
float TilingFractal(float u, float v, int cells, int octaves);

}  // namespace engine
