#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/model/ModelBuilder.h"

namespace modelgen {

class Variation;

// Where a body's hull and roof lie, in fractions of the body box about its centre, so the
// details put on it (lamps, bumpers, armour, roof guns) sit on its own surfaces.
struct BodyFrame {
  float noseTop = 0.0f;  // hull height at the front face
  float tailTop = 0.1f;  // and at the back face
  float sill = -0.35f;   // the hull's foot
  float roof = 0.5f;     // the roof's height, and where it runs front to back
  float roofFront = 0.0f;
  float roofBack = -0.4f;
  float width = 0.76f;  // hull width
  bool open = false;    // no roof to carry anything (a buggy's cage)
};

// The silhouettes a car can have: "hatchback", "sports", "muscle", "pickup", "van",
// "rally", "buggy", "truck", "monster" and the bosses' "warlord" and "overlord".
const std::vector<std::string>& BodyNames();

// The silhouette a template without its own gets from the vehicle it is built on.
std::string DefaultBody(const std::string& base);

// Builds the hull and cabin of `body` (a name BodyNames lists, else the default of a sedan)
// in paint and glass, for a body box of `size`; says where its details go.
BodyFrame BuildBody(engine::ModelBuilder& b, const std::string& body, glm::vec3 size,
                    Variation& pick);

}  // namespace modelgen
