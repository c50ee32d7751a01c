#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// What a car's tyres leave behind: on the car's object with its VehicleController. While it
// rolls on the ground faster than `dustSpeed`, `dust` plays behind it; while its rear tyres
// slide (sideways faster than `slideSpeed`, or the handbrake on at speed) `tyreSmoke` plays
// and each rear wheel lays a skid mark into the car's SkidMarks.
class TyreTrails : public engine::Component {
 public:
  engine::Ref<engine::GameObject> dust;
  engine::Ref<engine::GameObject> tyreSmoke;
  float dustSpeed = 6.0f;   // m/s
  float slideSpeed = 3.5f;  // m/s across the car
  float markWidth = 0.3f;   // metres

  bool sliding() const { return sliding_; }

 protected:
  void Update() override;

 private:
  void LayMarks();

  bool sliding_ = false;
  std::vector<glm::vec3> lastContacts_;  // per rear wheel, while it slides
};

}  // namespace game
