#pragma once

#include <glm/vec2.hpp>

#include "engine/GameObject.h"
#include "engine/render/UiPointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

// Where widgets lie in a window, as the window fits their canvases into it: in pixels from
// the window's lower left; empty without a canvas or a rect.
inline engine::Rect InWindow(const engine::GameObject& object, glm::vec2 window) {
  return engine::UiPointer::InWindow(object, window);
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
