#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/render/ModelData.h"

namespace modelgen {

// What a car's model is made from: its template's body box and role.
struct VehicleShape {
  std::string model;
  std::string base;  // the package vehicle it is built on: "Sedan", "Buggy", "Monster"
  glm::vec3 bodySize{1.8f, 0.8f, 4.2f};
  bool boss = false;
};

// The car's body, in metres about the body box's centre, with the guns and the missile rack
// ending where the weapon muzzles sit (top of the body, half a metre past the nose). Shapes
// vary with the model's name, so every template gets its own look.
engine::ModelData VehicleModel(const VehicleShape& shape);

// A wheel of diameter and width 1 on the x axis: tyre, rims and spokes that show it turn.
engine::ModelData WheelModel();

// A missile in flight, 1.1 m long, nose along +z.
engine::ModelData MissileModel();

}  // namespace modelgen
