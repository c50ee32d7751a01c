#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/model/ModelData.h"

namespace modelgen {

// What a template's figures put on its car.
struct VehicleDetails {
  int exhaustPairs = 1;  // more nitrous, more pipes
  int armour = 0;        // 1: plates on the doors; 2: also the hood, roof and window bars
  bool ramBar = false;   // a bull bar for the hard rammers
  bool roofGun = false;  // a turret on the roof for the heavy gunners
  bool lightBar = false;
  bool spoiler = false;
};

// What a car's model is made from: its template's body box, silhouette and role.
struct VehicleShape {
  std::string model;
  std::string base;  // the package vehicle it is built on: "Sedan", "Buggy", "Monster"
  glm::vec3 bodySize{1.8f, 0.8f, 4.2f};
  bool boss = false;
  std::string body;  // the silhouette (VehicleBodies.h); empty: the base's own
  VehicleDetails details;
};

// The car's body, in metres about the body box's centre. Shapes vary with the model's name,
// so every template gets its own look.
engine::ModelData VehicleModel(const VehicleShape& shape);
// The same car battered ("<model>_Damaged"): dented panels, the front bumper and a fender
// gone, scorch marks and a broken lamp.
engine::ModelData DamagedVehicleModel(const VehicleShape& shape);
// Either for far off ("<model>_Far", "<model>_Damaged_Far"): hull, cabin and lamps.
engine::ModelData DistantVehicleModel(const VehicleShape& shape, bool damaged);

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
