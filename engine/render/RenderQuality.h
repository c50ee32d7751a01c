#pragma once

namespace engine {

// What one quality level (QualitySettings) changes in the world picture. The world renderer
// reads the current level's entry every frame, so a change shows on the next frame.
struct RenderQuality {
  // Metres from the camera: meshes beyond are not drawn, the far clip plane stops there at
  // most and the distance haze is full there.
  float drawDistance;
  // Puffs drawn per playing particle effect (smoke, fire, sparks); 0 draws no effects.
  int effectPuffs;

  // The entry of the current quality level.
  static const RenderQuality& Current();
  static const RenderQuality& Of(int level);  // clamped into the levels
};

}  // namespace engine
