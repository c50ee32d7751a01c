/*
 * Computes a rectangle by recursing up to the topmost RectTransform, then applying anchors, size
 * and pivot on the way back down.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::ScreenRect(glm::vec2 canvasSize) const {
  const Rect canvas{0.0f, 0.0f, canvasSize.x, canvasSize.y};
  const GameObject* parentObject = gameObject().parent();
  const RectTransform* parentRect =
      parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
  // A root canvas ignores its own anchors and size. A parent without a RectTransform ends the
  // chain.
  if (!parentRect && GetComponent<Canvas>()) return canvas;

  const Rect parent = parentRect ? parentRect->ScreenRect(canvasSize) : canvas;
  const glm::vec2 origin{parent.x, parent.y};
  const glm::vec2 parentSize{parent.width, parent.height};
  const glm::vec2 lowAnchor = origin + anchorMin * parentSize;
  const glm::vec2 highAnchor = origin + anchorMax * parentSize;
  // In an 800 x 600 parent, the default anchors and pivot with sizeDelta 100 put the pivot point
  // at (400, 300) and the corner at (350, 250).
  const glm::vec2 size = highAnchor - lowAnchor + sizeDelta;
  const glm::vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
  const glm::vec2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

RectTransform& RectTransform::AddTo(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                    glm::vec2 size) {
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.sizeDelta = size;
  return rect;
}

}  // namespace engine
