/*
 * Folds the rotations, scales and offsets of a widget and its parents into one 2D map over pixels,
 * climbing until an object has no RectTransform; levels with an identity pose are skipped.
 */
#include "engine/render/WidgetPlacement.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"

namespace engine {

WidgetPlacement WidgetPlacement::Of(const GameObject& object, const CanvasFit& fit) {
  WidgetPlacement placement;
  for (const GameObject* at = &object; at; at = at->parent()) {
    const auto* layout = at->GetComponent<RectTransform>();
    if (!layout) break;
    const Transform& pose = at->transform();
    if (pose.localScale == glm::vec3(1.0f) && pose.localRotation == glm::quat(1, 0, 0, 0) &&
        pose.localPosition == glm::vec3(0.0f))
      continue;
    const Rect r = fit.ToPixels(layout->ScreenRect(fit.size));
    const glm::vec2 pivot{r.x + r.width * layout->pivot.x, r.y + r.height * layout->pivot.y};
    const float angle = glm::roll(pose.localRotation);
    const glm::mat2 turn{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle)};
    const glm::mat2 level = turn * glm::mat2(pose.localScale.x, 0.0f, 0.0f, pose.localScale.y);
    // The climb meets parents after children, so each new level multiplies on the left. Scale 2
    // about a pivot at x 100 sends pixel 110 to 2 * (110 - 100) + 100 = 120.
    placement.linear = level * placement.linear;
    placement.shift =
        level * (placement.shift - pivot) + pivot + glm::vec2(pose.localPosition) * fit.scale;
    placement.moved = true;
  }
  return placement;
}

}  // namespace engine
