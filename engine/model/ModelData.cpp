/*
 * Measures a model by walking its parts on each call; nothing is cached, so the answers follow
 * later changes to the vertices.
 */
#include "engine/model/ModelData.h"

#include <glm/common.hpp>
#include <limits>

namespace engine {
namespace {

// The start must be the far extreme for pick, so that the first vertex replaces it; the flag keeps
// that extreme from leaking out of an empty model.
template <typename Pick>
glm::vec3 Bound(const ModelData& model, glm::vec3 start, Pick pick, glm::vec3 fallback) {
  bool any = false;
  for (const ModelPart& part : model.parts)
    for (const ModelVertex& vertex : part.vertices) {
      start = pick(start, vertex.position);
      any = true;
    }
  return any ? start : fallback;
}

}  // namespace

// Vertices alone don't count, since nothing is drawn without indices.
bool ModelData::Empty() const {
  for (const ModelPart& part : parts)
    if (!part.indices.empty()) return false;
  return true;
}

glm::vec3 ModelData::Low() const {
  return Bound(
      *this, glm::vec3(std::numeric_limits<float>::max()),
      [](glm::vec3 a, glm::vec3 b) { return glm::min(a, b); }, glm::vec3(-0.5f));
}

glm::vec3 ModelData::High() const {
  return Bound(
      *this, glm::vec3(std::numeric_limits<float>::lowest()),
      [](glm::vec3 a, glm::vec3 b) { return glm::max(a, b); }, glm::vec3(0.5f));
}

std::size_t ModelData::TriangleCount() const {
  std::size_t count = 0;
  for (const ModelPart& part : parts) count += part.indices.size() / 3;
  return count;
}

}  // namespace engine
