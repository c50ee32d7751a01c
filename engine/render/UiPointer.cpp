/*
 * Works out which canvases are on screen, how each one maps to window pixels and which widget lies
 * under the pointer. TopmostAt converts the pixel into each canvas's own units and walks the trees
 * in DrawOrder, the order the UI renderer paints in, so the hit agrees with what is seen on top.
 */
#include "engine/render/UiPointer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Static.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

Static<Ref<Selectable>> pressed{};

// A nested canvas is reached through its root's tree; listing it as well would visit its widgets
// twice.
bool IsRootCanvas(const GameObject& object) {
  if (!object.GetComponent<Canvas>()) return false;
  for (const GameObject* at = object.parent(); at; at = at->parent())
    if (at->GetComponent<Canvas>()) return false;
  return true;
}

bool Contains(const Rect& rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
         point.y <= rect.y + rect.height;
}

}  // namespace

CanvasFit CanvasFit::Of(const Canvas& canvas, glm::vec2 window) {
  const glm::vec2 reference = canvas.referenceResolution;
  if (reference.x <= 0.0f || reference.y <= 0.0f) return {window, 1.0f, {0.0f, 0.0f}};
  // The smaller ratio keeps the whole canvas visible. A 1920 x 1080 reference in a 1280 x 1024
  // window gets scale 0.667 and offset (0, 152).
  const float scale = std::min(window.x / reference.x, window.y / reference.y);
  return {reference, scale, (window - reference * scale) * 0.5f};
}

glm::vec2 CanvasFit::ToCanvas(glm::vec2 pixelFromTop, glm::vec2 window) const {
  const glm::vec2 fromBottom{pixelFromTop.x, window.y - pixelFromTop.y};
  return (fromBottom - offset) / (scale > 0.0f ? scale : 1.0f);
}

std::vector<Canvas*> UiPointer::DrawOrder() {
  std::vector<Canvas*> canvases;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        auto* canvas = object.GetComponent<Canvas>();
        if (canvas && canvas->isActiveAndEnabled() &&
            canvas->renderMode != Canvas::RenderMode::WorldSpace && IsRootCanvas(object))
          canvases.push_back(canvas);
      },
      false);
  // Stable, so canvases with equal sorting order keep the order they were found in.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

Selectable* UiPointer::TopmostAt(glm::vec2 pixelFromTop, glm::vec2 window) {
  Selectable* topmost = nullptr;
  for (Canvas* canvas : DrawOrder()) {
    const CanvasFit fit = CanvasFit::Of(*canvas, window);
    const glm::vec2 point = fit.ToCanvas(pixelFromTop, window);
    canvas->gameObject().ForEachInTree(
        [&](GameObject& object) {
          auto* widget = object.GetComponent<Selectable>();
          auto* rect = object.GetComponent<RectTransform>();
          if (widget && widget->isActiveAndEnabled() && rect &&
              Contains(rect->ScreenRect(fit.size), point))
            topmost = widget;
        },
        false);
  }
  return topmost;
}

Selectable* UiPointer::Pressed() { return pressed.get().get(); }

void UiPointer::SetPressed(Selectable* widget) { pressed = Ref<Selectable>(widget); }

}  // namespace engine
