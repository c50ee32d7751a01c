#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

// A drawn mesh; hide it by disabling the component.
class MeshRenderer : public Component {
 public:
  std::string mesh;
  // The drawn model's name in the window's model library; empty draws the one named `mesh`.
  std::string model;
  Color color;
  // Off for what only receives shadows (an arena's ground): nothing lies under it to shade.
  bool castShadows = true;

  const std::string& DrawnModel() const { return model.empty() ? mesh : model; }

  // Drawn by some enabled camera: enabled, active, and its object's position inside that
  // camera's view.
  bool isVisible() const;
};

}  // namespace engine
