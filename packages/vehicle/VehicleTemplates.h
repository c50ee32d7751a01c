#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace vehicle {

// Vehicle templates described as data in the "vehicles" resource (assets/vehicles.json):
// body size and mass, centre of mass, wheel layout and suspension, engine, brakes,
// steering, top speed and nitrous. A template has a Rigidbody, a BoxCollider, a
// VehicleController and one child with a WheelCollider per wheel.
class VehicleTemplates {
 public:
  // In file order; empty (with an error line) when the resource cannot be read.
  static std::vector<std::string> Names();
  // Null, with an error line naming the fault, for an unknown name or a malformed entry.
  static std::unique_ptr<engine::GameObject> Create(const std::string& name);
  // Builds from one entry in the list's format that need not be in the list, such as a
  // listed vehicle with some values changed. Null, with an error line, when it is malformed.
  static std::unique_ptr<engine::GameObject> Create(const std::string& name,
                                                    const nlohmann::json& entry);
};

}  // namespace vehicle
