#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Rect.h"

namespace game {

class VehicleSelection;

// Keeps the car on show inside the part of the window the garage's widgets leave free. The
// camera keeps its downward look and moves so that the car's bounding sphere about the
// turntable's axis (so any way the stand has turned it) fits between the widgets on its
// left and right, below and above.
class ShowroomFraming : public engine::Component {
 public:
  engine::Ref<VehicleSelection> screen;
  engine::Ref<engine::GameObject> stand;  // the turntable the cars stand on
  using Widgets = std::vector<engine::Ref<engine::GameObject>>;
  Widgets leftOf, rightOf, below, above;  // the car keeps to the far side of each
  float pitchDegrees = 15.0f;             // the camera's look down
  float margin = 0.06f;                   // share of the free area left round the car

  // The window area between the widgets, in pixels from its lower-left corner.
  engine::Rect FreeArea(glm::vec2 window) const;

 protected:
  void LateUpdate() override;
};

}  // namespace game
