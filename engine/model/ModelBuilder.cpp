/*
 * Turns simple solids into triangles with flat normals, gathered in one ModelData. Whatever the
 * solid, its corners end in Triangle, which moves them by the current matrix and appends them to
 * the current part, so Material and Place have to be called before the solid they are meant for.
 * Take then colours the vertices by height, hands the model over and leaves the builder without
 * parts.
 */
#include "engine/model/ModelBuilder.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

ModelBuilder::ModelBuilder(std::string name) { model_.name = std::move(name); }

// Parts are found by name alone: a second call with a known name only selects that part, and its
// colour and glow stay as the first call set them.
ModelBuilder& ModelBuilder::Material(const std::string& name, glm::vec4 colour,
                                     glm::vec3 emissive) {
  for (std::size_t i = 0; i < model_.parts.size(); ++i)
    if (model_.parts[i].material == name) {
      part_ = i;
      return *this;
    }
  ModelPart part;
  part.material = name;
  part.baseColour = colour;
  part.emissive = emissive;
  model_.parts.push_back(std::move(part));
  // An index and not a pointer is kept, since adding a part can move the whole vector.
  part_ = model_.parts.size() - 1;
  return *this;
}

// The matrix replaces the last one rather than multiplying it. Solids already added stay where
// they are, because Triangle applies it at once.
ModelBuilder& ModelBuilder::Place(const glm::mat4& matrix) {
  place_ = matrix;
  return *this;
}

glm::vec3 ModelBuilder::Placed(glm::vec3 p) const { return glm::vec3(place_ * glm::vec4(p, 1.0f)); }

void ModelBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  if (model_.parts.empty()) Material("Default", glm::vec4(1.0f));
  a = Placed(a);
  b = Placed(b);
  c = Placed(c);
  // Taken after placing, so the normal needs no matrix of its own. Its length is twice the
  // triangle's area; near zero there is no direction to normalize, and the triangle is left out.
  const glm::vec3 cross = glm::cross(b - a, c - a);
  if (glm::length(cross) < 1e-9f) return;
  const glm::vec3 normal = glm::normalize(cross);
  ModelPart& part = model_.parts[part_];
  const auto first = static_cast<std::uint32_t>(part.vertices.size());
  // Corners are not shared between triangles, as each needs its own flat normal. The white is a
  // placeholder that Take overwrites.
  for (glm::vec3 p : {a, b, c}) part.vertices.push_back({p, normal, glm::vec4(1.0f), {}});
  for (std::uint32_t i = 0; i < 3; ++i) part.indices.push_back(first + i);
}

// Counter-clockwise seen from outside.
void ModelBuilder::Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void ModelBuilder::Hexahedron(const std::array<glm::vec3, 8>& k) {
  Face(k[0], k[4], k[6], k[2]);  // -x
  Face(k[1], k[3], k[7], k[5]);  // +x
  Face(k[0], k[1], k[5], k[4]);  // -y
  Face(k[2], k[6], k[7], k[3]);  // +y
  Face(k[0], k[2], k[3], k[1]);  // -z
  Face(k[4], k[5], k[7], k[6]);  // +z
}

void ModelBuilder::Box(glm::vec3 centre, glm::vec3 size) {
  Tapered(centre, size, {size.x, size.z});
}

void ModelBuilder::Tapered(glm::vec3 centre, glm::vec3 size, glm::vec2 topSize, float topShift) {
  std::array<glm::vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // For size (2, 1, 4), topSize (1, 2) and topShift 0.5, corner 6 has bits 2 and 4 set: x =
    // -0.5, y = 0.5, z = 1 + 0.5 = 1.5 from the centre.
    const bool top = i & 2;
    const float sx = (i & 1 ? 0.5f : -0.5f) * (top ? topSize.x : size.x);
    const float sz = (i & 4 ? 0.5f : -0.5f) * (top ? topSize.y : size.z) + (top ? topShift : 0.0f);
    corners[static_cast<std::size_t>(i)] =
        centre + glm::vec3(sx, (top ? 0.5f : -0.5f) * size.y, sz);
  }
  Hexahedron(corners);
}

// The ends must differ, or the axis has no direction. With a radius of 0 that ring falls onto its
// centre, and Triangle drops the flat triangles this makes.
void ModelBuilder::Prism(glm::vec3 a, glm::vec3 b, float radiusA, float radiusB, int sides) {
  const glm::vec3 axis = glm::normalize(b - a);
  // The helper must not run along the axis, or their cross product vanishes; a nearly upright axis
  // therefore takes x instead of y.
  const glm::vec3 helper = std::abs(axis.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  const auto ring = [&](glm::vec3 centre, float radius, int i) {
    const float angle =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return centre + radius * (std::cos(angle) * u + std::sin(angle) * v);
  };
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 a0 = ring(a, radiusA, i), a1 = ring(a, radiusA, i + 1);
    const glm::vec3 b0 = ring(b, radiusB, i), b1 = ring(b, radiusB, i + 1);
    Face(a0, a1, b1, b0);
    Triangle(a, a1, a0);
    Triangle(b, b0, b1);
  }
}

void ModelBuilder::Sphere(glm::vec3 centre, float radius, int bands, int sides) {
  const auto at = [&](int band, int side) {
    const float up =
        std::numbers::pi_v<float> * static_cast<float>(band) / static_cast<float>(bands);
    const float round =
        2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / static_cast<float>(sides);
    return centre + radius * glm::vec3(std::sin(up) * std::cos(round), -std::cos(up),
                                       std::sin(up) * std::sin(round));
  };
  // At the poles one corner pair meets and the degenerate half is dropped.
  for (int band = 0; band < bands; ++band)
    for (int side = 0; side < sides; ++side)
      Face(at(band, side), at(band + 1, side), at(band + 1, side + 1), at(band, side + 1));
}

ModelData ModelBuilder::Take() {
  const glm::vec3 low = model_.Low(), high = model_.High();
  // The floor keeps a perfectly flat model from dividing by zero.
  const float height = std::max(high.y - low.y, 1e-4f);
  for (ModelPart& part : model_.parts)
    for (ModelVertex& vertex : part.vertices) {
      // In a model from y = -1 to 1, a vertex at 0 gets 0.7 + 0.3 * 1 / 2 = 0.85.
      const float shade = 0.7f + 0.3f * (vertex.position.y - low.y) / height;
      vertex.colour = glm::vec4(shade, shade, shade, 1.0f);
    }
  ModelData out = std::move(model_);
  // A moved-from model has no dependable contents, so a fresh one is put in with the old name. The
  // matrix from Place stays in force.
  model_ = ModelData{};
  model_.name = out.name;
  part_ = 0;
  return out;
}

// The box spans -0.5 to 0.5, the same bounds that Low and High report for a model with no
// vertices.
ModelData StandInModel(const std::string& name) {
  ModelBuilder builder(name);
  builder.Material("Paint", glm::vec4(1.0f));
  builder.Box(glm::vec3(0.0f), glm::vec3(1.0f));
  ModelData model = builder.Take();
  model.standIn = true;
  return model;
}

}  // namespace engine
