#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a user-interface element inside its parent's rectangle. Anchors are fractions
// of the parent; the pivot is a fraction of this element's own size.
class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  // Widgets (or their parents) this one is designed to be drawn over, as a badge on a
  // button: the layout check lets them overlap.
  std::vector<std::string> sitsOn;

  // Laid out through the chain of parents that carry a RectTransform; the top of the chain
  // sits in a canvas of `canvasSize`, which a root canvas object fills.
  Rect ScreenRect(glm::vec2 canvasSize) const;

  // Adds one to `object`, anchored between `anchorMin` and `anchorMax`, `size` bigger than
  // that span.
  static RectTransform& AddTo(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 size);
};

}  // namespace engine
