/*
 * Paints a square, opaque grey image for a kind of ground. Brightness gives each texel a value
 * from tiling noise, and GroundTexture clamps it and writes it to all three colour channels.
 */
#include "tools/modelgen/GroundTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Noise.h"

namespace modelgen {
namespace {

constexpr int kSize = 128;

float Brightness(GroundKind kind, float u, float v) {
  switch (kind) {
    case GroundKind::Sand: {
      // Wind ripples bent by slow noise.
      const float bend = engine::TilingFractal(u, v, 2, 2) * 3.0f;
      // The factor is a full turn, so v from 0 to 1 makes 12 whole ripples and the pattern meets
      // itself at the edge.
      const float ripple = std::sin((v * 12.0f + bend) * 6.2831853f);
      return 0.9f + 0.05f * ripple + 0.06f * engine::TilingFractal(u, v, 8, 3);
    }
    case GroundKind::Dirt:
      return 0.82f + 0.22f * engine::TilingFractal(u, v, 4, 4) +
             (engine::TilingNoise(u, v, 16, 3.0f) > 0.35f ? -0.12f : 0.0f);  // clumps
    case GroundKind::Snow:
      return 0.97f + 0.04f * engine::TilingFractal(u, v, 4, 3);
    case GroundKind::Asphalt: {
      const float grain = engine::TilingFractal(u, v, 32, 2);
      const float patch = engine::TilingFractal(u, v, 2, 2);
      return 0.8f + 0.14f * grain + 0.08f * patch;
    }
  }
  return 1.0f;
}

}  // namespace

engine::RgbaImage GroundTexture(GroundKind kind) {
  engine::RgbaImage image{kSize, kSize, {}};
  image.rgba.reserve(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Dividing by kSize stops at 127/128, so the edge texel is not doubled when the image
      // repeats.
      const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
      // Clamped before the cast, as a value above 1 would overflow the byte; 0.8 becomes 204.
      const float value = std::clamp(Brightness(kind, u, v), 0.0f, 1.0f);
      const auto byte = static_cast<std::uint8_t>(std::lround(value * 255.0f));
      image.rgba.insert(image.rgba.end(), {byte, byte, byte, 255});
    }
  return image;
}

}  // namespace modelgen
