#pragma once

#include <glm/vec2.hpp>
#include <ostream>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"

// Where widgets lie in a window, as the window fits their canvases into it: in pixels from
// the window's lower left; empty without a canvas or a rect.
inline engine::Rect InWindow(const engine::GameObject& object, glm::vec2 window) {
  return engine::UiPointer::InWindow(object, window);
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline bool Under(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::GameObject* at = &object; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

// A window shape for parameterised layout cases; the four the game is laid out for.
struct WindowSize {
  int width;
  int height;
  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

inline void PrintTo(const WindowSize& window, std::ostream* out) {
  *out << window.width << "x" << window.height;
}

inline std::string WindowName(const WindowSize& window) {
  return std::to_string(window.width) + "x" + std::to_string(window.height);
}

inline const WindowSize kLayoutWindows[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};
