#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <string>

#include "engine/model/ModelData.h"

namespace engine {

// Builds flat-shaded low-poly models from simple solids, one part per material. Used for
// the generated art and for the stand-in shape of a model that cannot be loaded.
class ModelBuilder {
 public:
  explicit ModelBuilder(std::string name);

  // Solids added from now on go into this material (made on first use), which may glow.
  ModelBuilder& Material(const std::string& name, glm::vec4 colour,
                         glm::vec3 emissive = glm::vec3(0.0f));
  // Solids added from now on are moved by this matrix first.
  ModelBuilder& Place(const glm::mat4& matrix);

  // Eight corners, corner i at (x: i&1, y: i&2, z: i&4) of the solid's own box.
  void Hexahedron(const std::array<glm::vec3, 8>& corners);
  void Box(glm::vec3 centre, glm::vec3 size);
  // A box whose top face is `topSize` (x, z) wide, shifted forward by `topShift`.
  void Tapered(glm::vec3 centre, glm::vec3 size, glm::vec2 topSize, float topShift = 0.0f);
  // A closed prism from `a` to `b`; a radius of 0 makes a cone.
  void Prism(glm::vec3 a, glm::vec3 b, float radiusA, float radiusB, int sides);
  // A ball of `bands` latitude bands and `sides` faces round, one shell with nothing inside, so
  // it can be seen through.
  void Sphere(glm::vec3 centre, float radius, int bands, int sides);

  // Vertex colours shade each model from 70% at its foot to full at its top.
  ModelData Take();

 private:
  void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
  void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
  glm::vec3 Placed(glm::vec3 p) const;

  ModelData model_;
  std::size_t part_ = 0;
  glm::mat4 place_{1.0f};
};

// A unit box about the origin in one material, for models that are missing or broken.
ModelData StandInModel(const std::string& name);

}  // namespace engine
