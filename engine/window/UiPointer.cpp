/*
 * Finds which on-screen object and widget lie under a window pixel, and taps widgets from code
 * under the same rules. HitAt walks the canvases from DrawOrder, converts the pixel to each
 * canvas's units through CanvasFit, and keeps the last object that contains it. Covering asks
 * HitAt whether something else takes the tap, and Tap refuses when it does. The pressed widget is
 * one shared value that callers set and clear through SetPressed.
 */
#include "engine/window/UiPointer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Static.h"
#include "engine/platform/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

Static<Ref<Selectable>> pressed{};

bool IsRootCanvas(const GameObject& object) {
  if (!object.GetComponent<Canvas>()) return false;
  for (const GameObject* at = object.parent(); at; at = at->parent())
    if (at->GetComponent<Canvas>()) return false;
  return true;
}

// The walk goes on to the top of the tree, so the outermost canvas wins over nested ones. Null
// when neither the object nor a parent has a canvas.
const Canvas* RootCanvasOf(const GameObject& object) {
  const Canvas* root = nullptr;
  for (const GameObject* at = &object; at; at = at->parent())
    if (auto* canvas = at->GetComponent<Canvas>()) root = canvas;
  return root;
}

// Widgets take taps; so do pictures that block them, as a panel over a screen must.
bool TakesThePointer(const GameObject& object) {
  auto* widget = object.GetComponent<Selectable>();
  // Only active and enabled counts here, not interactable: a greyed-out widget still takes the
  // pointer and shields what lies under it.
  if (widget && widget->isActiveAndEnabled()) return true;
  auto* image = object.GetComponent<Image>();
  return image && image->raycastTarget && image->isActiveAndEnabled();
}

// A picture inside a widget (its icon, its frame) passes the tap on to the widget.
Selectable* WidgetOf(GameObject& object) {
  for (GameObject* at = &object; at; at = at->parent())
    if (auto* widget = at->GetComponent<Selectable>(); widget && widget->isActiveAndEnabled())
      return widget;
  return nullptr;
}

// Edges count as inside, so a point on the border shared by two neighbours is in both, and HitAt
// settles on the one visited later.
bool Contains(const Rect& rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
         point.y <= rect.y + rect.height;
}

}  // namespace

CanvasFit CanvasFit::Of(const Canvas& canvas, glm::vec2 window) {
  const glm::vec2 reference = canvas.referenceResolution;
  // Without a usable reference size there is nothing to scale to, so canvas units are window
  // pixels and the UI scale is not applied.
  if (reference.x <= 0.0f || reference.y <= 0.0f) return {window, 1.0f, {0.0f, 0.0f}};
  // The player's UI scale draws the screens smaller, centred in the window.
  const float scale = std::min(window.x / reference.x, window.y / reference.y) * Display::UiScale();
  // A canvas of 800x600 in a 1920x1080 window at UI scale 1 gets min(2.4, 1.8) = 1.8, is drawn
  // 1440x1080 pixels large and starts at offset (240, 0).
  return {reference, scale, (window - reference * scale) * 0.5f};
}

// Undoes ToPixels after turning y upwards. With scale 1.8 and offset (240, 0) in a 1920x1080
// window, the pixel (960, 0) at the top becomes (960, 1080) from the bottom and then (400, 600) in
// the canvas.
glm::vec2 CanvasFit::ToCanvas(glm::vec2 pixelFromTop, glm::vec2 window) const {
  const glm::vec2 fromBottom{pixelFromTop.x, window.y - pixelFromTop.y};
  return (fromBottom - offset) / (scale > 0.0f ? scale : 1.0f);
}

Rect CanvasFit::ToPixels(const Rect& inCanvas) const {
  return {offset.x + inCanvas.x * scale, offset.y + inCanvas.y * scale, inCanvas.width * scale,
          inCanvas.height * scale};
}

CanvasFit UiPointer::FitOf(const GameObject& widget, glm::vec2 window) {
  const Canvas* canvas = RootCanvasOf(widget);
  return canvas ? CanvasFit::Of(*canvas, window) : CanvasFit{window, 1.0f, {0.0f, 0.0f}};
}

Rect UiPointer::InWindow(const GameObject& widget, glm::vec2 window) {
  const Canvas* canvas = RootCanvasOf(widget);
  const auto* rect = widget.GetComponent<RectTransform>();
  if (!canvas || !rect) return {};
  const CanvasFit fit = CanvasFit::Of(*canvas, window);
  return fit.ToPixels(rect->ScreenRect(fit.size));
}

std::vector<Canvas*> UiPointer::DrawOrder() {
  std::vector<Canvas*> canvases;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        // Nested canvases are left out because HitAt reaches their objects through the root's
        // tree.
        auto* canvas = object.GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() &&
            canvas->renderMode != Canvas::RenderMode::WorldSpace && IsRootCanvas(object))
          canvases.push_back(canvas);
      },
      false);
  // The sort is stable, so canvases with equal sortingOrder keep the order in which they were
  // visited.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

UiPointer::Hit UiPointer::HitAt(glm::vec2 pixelFromTop, glm::vec2 window) {
  Hit hit;
  for (Canvas* canvas : DrawOrder()) {
    const CanvasFit fit = CanvasFit::Of(*canvas, window);
    const glm::vec2 point = fit.ToCanvas(pixelFromTop, window);
    canvas->gameObject().ForEachInTree(
        [&](GameObject& object) {
          auto* rect = object.GetComponent<RectTransform>();
          if (!rect || !TakesThePointer(object) || !Contains(rect->ScreenRect(fit.size), point))
            return;
          // No early exit: a later object overwrites an earlier hit, widget included. A panel over
          // a button therefore leaves the panel with a null widget, and the tap does not fall
          // through to the button.
          hit = {&object, WidgetOf(object)};
        },
        false);
  }
  return hit;
}

Selectable* UiPointer::TopmostAt(glm::vec2 pixelFromTop, glm::vec2 window) {
  return HitAt(pixelFromTop, window).widget;
}

GameObject* UiPointer::Covering(const Selectable& widget) {
  const Canvas* canvas = RootCanvasOf(widget.gameObject());
  auto* rect = widget.GetComponent<RectTransform>();
  if (!canvas || !rect) return nullptr;
  // A window of the canvas's own size; a canvas that only fills the window gets a usual one.
  const glm::vec2 reference = canvas->referenceResolution;
  const glm::vec2 window =
      reference.x > 0.0f && reference.y > 0.0f ? reference : glm::vec2(1920.0f, 1080.0f);
  const Rect area = rect->ScreenRect(window);
  const glm::vec2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
  const Hit hit = HitAt({middle.x, window.y - middle.y}, window);
  // A hit on the widget's own icon or frame also resolves to the widget, so its parts do not count
  // as covering it.
  return hit.widget == &widget ? nullptr : hit.object;
}

bool UiPointer::Tap(Selectable& widget) {
  // Covering also returns null for a widget without a canvas or a rect, so such a widget can still
  // be tapped.
  if (!widget.IsInteractable() || Covering(widget)) return false;
  if (auto* button = dynamic_cast<Button*>(&widget)) return button->Press();
  if (auto* toggle = dynamic_cast<Toggle*>(&widget)) return toggle->Press();
  return false;
}

bool UiPointer::TapButton(std::string_view name) {
  // Several buttons may share the name; one that refuses the tap is passed over and the search
  // ends at the first that accepts.
  for (Button* button : FindObjectsOfType<Button>())
    if (button->gameObject().name == name && Tap(*button)) return true;
  return false;
}

Selectable* UiPointer::Pressed() { return pressed.get().get(); }

void UiPointer::SetPressed(Selectable* widget) { pressed = Ref<Selectable>(widget); }

}  // namespace engine
