#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The sun's depth picture of the area around what the camera looks at, for shadows.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  bool ok() const { return framebuffer_ != 0; }
  int size() const { return size_; }
  unsigned int texture() const { return texture_; }

  // Binds the map to draw depth into, covering a square of `reach` metres about `focus`.
  // Returns the sun's view-projection.
  glm::mat4 Begin(glm::vec3 focus, glm::vec3 toSun, float reach);
  void End();

 private:
  int size_;
  unsigned int framebuffer_ = 0;
  unsigned int texture_ = 0;
};

}  // namespace engine
