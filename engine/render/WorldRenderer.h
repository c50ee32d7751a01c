#pragma once

#include <memory>
#include <optional>

#include "engine/Transform.h"

namespace engine {

// Draws the loaded scenes' meshes, wheels and a ground plane as lit low-poly shapes into the
// current OpenGL 3.3 core context: the main camera first, then the other enabled cameras
// into their viewports. Reads the scenes and never changes them.
class WorldRenderer {
 public:
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  void Draw(int pixelWidth, int pixelHeight);
  // The main view seen from here instead of from its camera (a replay's free camera), which
  // leaves the camera and everything that follows it alone; none goes back to the camera.
  void SetEye(std::optional<Transform::Pose> eye);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
