/*
 * Recolours each vertex by its place between the mesh's lowest and highest position on the chosen
 * axis, replacing the colour it had, alpha included.
 */
#include "ui/TextGradient1.h"

#include <algorithm>

namespace game {
namespace {

engine::Color Lerp(const engine::Color& from, const engine::Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void TextGradient1::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
  if (!isActiveAndEnabled() || vertices.empty()) return;
  const int axis = GradientType == Type::Vertical ? 1 : 0;
  // Needs at least one vertex, which the early return ensures.
  const auto [low, high] = std::minmax_element(
      vertices.begin(), vertices.end(),
      [axis](const auto& a, const auto& b) { return a.position[axis] < b.position[axis]; });
  const float minimum = low->position[axis];
  const float extent = high->position[axis] - minimum;
  for (engine::UIVertex& vertex : vertices) {
    // From 10 to 30, a vertex at 15 lies at 0.25; an Offset of 0.25 brings it to 0, plain
    // EndColor.
    const float along = extent > 0.0f ? (vertex.position[axis] - minimum) / extent : 1.0f;
    vertex.color = Lerp(EndColor, StartColor, std::clamp(along - Offset, 0.0f, 1.0f));
  }
}

}  // namespace game
