#pragma once

#include <vector>

#include "engine/model/ModelData.h"

namespace engine {

// A model uploaded to the current OpenGL context. Each part's base colour is baked into its
// vertices, with a mark on those of painted parts, so every untextured part shares one indexed
// buffer and one draw call; a textured part keeps its own. Software rasterisers pay dearly per
// call, and a car is a handful of materials.
class GpuModel {
 public:
  struct Batch {
    unsigned int vao = 0, vbo = 0, ebo = 0, texture = 0;
    int indexCount = 0;
  };

  explicit GpuModel(const ModelData& model);
  ~GpuModel();
  GpuModel(const GpuModel&) = delete;
  GpuModel& operator=(const GpuModel&) = delete;

  const std::vector<Batch>& batches() const { return batches_; }
  glm::vec3 low() const { return low_; }
  glm::vec3 high() const { return high_; }

 private:
  std::vector<Batch> batches_;
  glm::vec3 low_, high_;
};

// A repeating, mipmapped texture of the current context.
unsigned int UploadRepeatingTexture(const RgbaImage& image);

}  // namespace engine
