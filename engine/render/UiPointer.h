#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Selectable;

// How a canvas sits in the window: its reference resolution scaled to fit, centred.
struct CanvasFit {
  glm::vec2 size{0.0f};    // canvas units
  float scale = 1.0f;      // pixels per canvas unit
  glm::vec2 offset{0.0f};  // pixels from the window's lower-left corner

  static CanvasFit Of(const Canvas& canvas, glm::vec2 window);
  // A window pixel counted from the top-left, as the window reports it, in canvas units.
  glm::vec2 ToCanvas(glm::vec2 pixelFromTop, glm::vec2 window) const;
};

// The on-screen widgets as the pointer sees them, shared by the window's input and the
// game's own held buttons.
class UiPointer {
 public:
  // The active root canvases of the loaded scenes in drawing order (lowest sorting first).
  static std::vector<Canvas*> DrawOrder();
  // The widget drawn last under a window pixel (counted from the top-left); null when none.
  static Selectable* TopmostAt(glm::vec2 pixelFromTop, glm::vec2 window);
  // The widget the pointer went down on, while it stays down.
  static Selectable* Pressed();
  static void SetPressed(Selectable* widget);
};

}  // namespace engine
