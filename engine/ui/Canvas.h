#pragma once

#include <glm/vec2.hpp>

#include "engine/Component.h"

namespace engine {

// The root of a user-interface tree. Higher sorting orders draw on top.
class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  int sortingOrder = 0;
};

}  // namespace engine
