#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/Rect.h"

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
  // A rectangle in canvas units, in window pixels from the lower-left corner.
  Rect ToPixels(const Rect& inCanvas) const;
};

// The on-screen widgets as the pointer sees them, shared by the window's input and the
// game's own held buttons.
class UiPointer {
 public:
  // The active root canvases of the loaded scenes in drawing order (lowest sorting first).
  static std::vector<Canvas*> DrawOrder();
  // Where a widget lies in the window, in pixels from the lower-left corner, as the window
  // fits its root canvas; empty without a canvas or a rect.
  static Rect InWindow(const GameObject& widget, glm::vec2 window);
  // How the widget's root canvas fits the window; one pixel per unit without a canvas.
  static CanvasFit FitOf(const GameObject& widget, glm::vec2 window);
  // What a tap on a window pixel (counted from the top-left) lands on: the object drawn last
  // there among the widgets and the pictures that take the pointer (a panel, a loading
  // screen), and the widget that gets the tap, the object's own or the nearest above it.
  struct Hit {
    GameObject* object = nullptr;
    Selectable* widget = nullptr;
  };
  static Hit HitAt(glm::vec2 pixelFromTop, glm::vec2 window);
  // The widget a tap there reaches; null when none, or when a picture covers every widget.
  static Selectable* TopmostAt(glm::vec2 pixelFromTop, glm::vec2 window);
  // What lies over the middle of the widget and takes a tap there instead of it, in a
  // window the size of its canvas; null when a tap reaches it (or it is not on screen).
  static GameObject* Covering(const Selectable& widget);
  // A player's tap on the middle of the widget: presses a button, flips a toggle. Refused
  // while the widget can't be operated or something is drawn over it.
  static bool Tap(Selectable& widget);
  // Taps the shown button of that name, for the keys and events that stand for it; false
  // when none is shown or a tap would not reach it.
  static bool TapButton(std::string_view name);
  // The widget the pointer went down on, while it stays down.
  static Selectable* Pressed();
  static void SetPressed(Selectable* widget);
};

}  // namespace engine
