#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

// A drawn mesh; hide it by disabling the component.
class MeshRenderer : public Component {
 public:
  std::string mesh;
  Color color;

  // Drawn by some enabled camera: enabled, active, and its object's position inside that
  // camera's view.
  bool isVisible() const;
};

}  // namespace engine
