#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/model/ModelData.h"

namespace modelgen {

// What a car's model is made from: its template's body box and role.
struct VehicleShape {
  std::string model;
  std::string base;  // the package vehicle it is built on: "Sedan", "Buggy", "Monster"
  glm::vec3 bodySize{1.8f, 0.8f, 4.2f};
  bool boss = false;
};

// The car's body, in metres about the body box's centre. Shapes vary with the model's name,
// so every template gets its own look.
engine::ModelData VehicleModel(const VehicleShape& shape);

// A wheel of diameter and width 1 on the x axis: tyre, rims and spokes that show it turn.
engine::ModelData WheelModel();
// The same wheel for far off ("Wheel_Far"): a coarser tyre and plain rims, no spokes.
engine::ModelData DistantWheelModel();

// The mounted machine gun and the missile rack, muzzles at the origin firing along +z,
// reaching back over the car's hood.
engine::ModelData GunModel();
engine::ModelData MissileRackModel();
// The guns for far off ("Gun_Bullet_Far", "Gun_Missile_Far"): their outline in a few boxes.
engine::ModelData DistantGunModel();
engine::ModelData DistantMissileRackModel();

// A missile in flight, 1.1 m long, nose along +z.
engine::ModelData MissileModel();

}  // namespace modelgen
