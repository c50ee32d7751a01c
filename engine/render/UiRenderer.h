#pragma once

#include <memory>

namespace engine {

// Draws the UI widget models of the loaded scenes (canvases and their widgets) into the
// current OpenGL 3.3 core context, over the world.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(int pixelWidth, int pixelHeight);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
