#pragma once

#include <memory>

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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
