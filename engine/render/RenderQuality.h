#pragma once

namespace engine {

// What one quality level (QualitySettings) changes in the world picture. The world renderer
// reads the current level's entry every frame, so a change shows on the next frame.
struct RenderQuality {
  int shadowSize;         // texels a side of the sun's shadow map
  float particleDensity;  // share of each effect's particles drawn, 0..1
  // Metres from the camera: the far clip plane stops there at most and the fog closes in
  // by then, however far the arena's fog would reach.
  float drawDistance;
  int shadowTaps;   // shadow lookups per pixel: 1 a hard edge, 4 or 8 a soft one
  bool normalMaps;  // the surfaces' relief

  // The entry of the current quality level.
  static const RenderQuality& Current();
  static const RenderQuality& Of(int level);  // clamped into the levels
};

}  // namespace engine
