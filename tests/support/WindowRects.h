#pragma once

#include <glm/vec2.hpp>

#include "engine/GameObject.h"
#include "engine/render/UiPointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

// Where widgets lie in a window, as the window fits their canvases into it.
inline const engine::Canvas* RootCanvasOf(const engine::GameObject& object) {
  const engine::Canvas* root = nullptr;
  for (const engine::GameObject* at = &object; at; at = at->parent())
    if (auto* canvas = at->GetComponent<engine::Canvas>()) root = canvas;
  return root;
}

// In pixels from the window's lower left; empty without a canvas or a rect.
inline engine::Rect InWindow(const engine::GameObject& object, glm::vec2 window) {
  const engine::Canvas* canvas = RootCanvasOf(object);
  const auto* rect = object.GetComponent<engine::RectTransform>();
  if (!canvas || !rect) return {};
  const engine::CanvasFit fit = engine::CanvasFit::Of(*canvas, window);
  const engine::Rect inCanvas = rect->ScreenRect(fit.size);
  return {fit.offset.x + inCanvas.x * fit.scale, fit.offset.y + inCanvas.y * fit.scale,
          inCanvas.width * fit.scale, inCanvas.height * fit.scale};
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
