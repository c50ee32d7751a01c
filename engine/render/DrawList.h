#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace engine {

// One model to draw: its name in the ModelLibrary, where, and the colour its painted parts
// take.
struct DrawItem {
  std::string model;
  glm::mat4 matrix{1.0f};
  glm::vec4 paint{1.0f};
  bool castsShadow = true;
};

// What the loaded scenes show this frame: enabled mesh renderers (a model fills the box of a
// box collider on its object, else it is drawn in its own metres), wheels at their suspension
// pose (turning and steering) and missiles in flight. A renderer on a wheel's object is
// the wheel's own and is left to the wheel while the wheel is enabled.
std::vector<DrawItem> CollectDraws();

}  // namespace engine
