#pragma once

#include <vector>

#include "engine/render/ModelData.h"

namespace engine {

// A model uploaded to the current OpenGL context: per part an indexed vertex buffer and, if
// it has one, a texture. Draws one call per part.
class GpuModel {
 public:
  struct Part {
    unsigned int vao = 0, vbo = 0, ebo = 0, texture = 0;
    int indexCount = 0;
    glm::vec4 baseColour{1.0f};
    bool painted = false;
  };

  explicit GpuModel(const ModelData& model);
  ~GpuModel();
  GpuModel(const GpuModel&) = delete;
  GpuModel& operator=(const GpuModel&) = delete;

  const std::vector<Part>& parts() const { return parts_; }
  glm::vec3 low() const { return low_; }
  glm::vec3 high() const { return high_; }

 private:
  std::vector<Part> parts_;
  glm::vec3 low_, high_;
};

}  // namespace engine
