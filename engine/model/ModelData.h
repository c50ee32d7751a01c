#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

namespace engine {

struct ModelVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 colour{1.0f};
  glm::vec2 uv{0.0f};
};

// The triangles of one material: drawn in one call.
struct ModelPart {
  std::string material;
  glm::vec4 baseColour{1.0f};  // 0..1, lit by the scene
  glm::vec3 emissive{0.0f};    // 0..1, the part's own light, added after shading (lamps)
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::optional<RgbaImage> texture;

  // A part whose material is named "Paint" takes the colour its renderer is given, so one
  // model serves every colour of a template.
  bool Painted() const { return material == "Paint"; }
};

// A model in game axes: +y up, +z forward, +x to the right, in metres.
struct ModelData {
  std::string name;
  std::vector<ModelPart> parts;
  bool standIn = false;  // the box drawn for a model that could not be loaded

  bool Empty() const;
  // The box around every vertex; a unit box about the origin when there are none.
  glm::vec3 Low() const;
  glm::vec3 High() const;
  std::size_t TriangleCount() const;
};

}  // namespace engine
