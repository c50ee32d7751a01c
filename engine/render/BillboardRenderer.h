#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Draws the world's particle billboards with a soft round puff texture: smoke blended over
// the scene, fire and sparks added to it, neither writing depth.
class BillboardRenderer {
 public:
  BillboardRenderer();
  ~BillboardRenderer();
  BillboardRenderer(const BillboardRenderer&) = delete;
  BillboardRenderer& operator=(const BillboardRenderer&) = delete;

  void Draw(const glm::mat4& viewProjection, glm::vec3 cameraRight, glm::vec3 cameraUp,
            glm::vec3 cameraPosition, float density);

 private:
  unsigned int program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  int viewProjectionAt_ = -1;
};

}  // namespace engine
