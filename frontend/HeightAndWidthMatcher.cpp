/*
 * Tries each frame until there is an image, then sets its width from the parent's laid-out height
 * and stops. The height is worked out in canvas units, not screen pixels, to match sizeDelta.
 */
#include "frontend/HeightAndWidthMatcher.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Laid out in the canvas's own units, as the image's size is.
float HeightOf(const engine::RectTransform& rect) {
  const auto* canvas = rect.gameObject().GetComponentInParent<engine::Canvas>();
  return rect.ScreenRect(canvas ? canvas->referenceResolution : glm::vec2(1920.0f, 1080.0f)).height;
}

}  // namespace

void HeightAndWidthMatcher::Update() {
  if (isSetted) return;
  if (!_image) _image = gameObject().GetComponent<engine::Image>();
  engine::Image* image = _image.get();
  if (!image) return;
  image->preserveAspect = true;
  auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
  const engine::GameObject* parent = image->gameObject().parent();
  const auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  if (rect && parentRect) rect->sizeDelta.x = HeightOf(*parentRect);
  // Set even when a rect was missing, so the sizing is not tried again.
  isSetted = true;
}

}  // namespace game
