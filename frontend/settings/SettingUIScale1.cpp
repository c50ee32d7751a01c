/*
 * Nudges the target's local scale once a frame, by a step whose sign comes from where this object
 * lies relative to the reference. It stays idle while disabled or while either reference is null.
 */
#include "frontend/settings/SettingUIScale1.h"

#include <glm/vec3.hpp>

#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

constexpr float kStep = 0.01f;

// The step for a corner in a strict quadrant around the reference; 0 on either axis line.
float StepFor(SettingUIScale1::ScaleType type, glm::vec3 corner, glm::vec3 reference) {
  if (corner.x == reference.x || corner.y == reference.y) return 0.0f;
  const bool right = corner.x > reference.x;
  const bool above = corner.y > reference.y;
  // BottomLeft with the corner at (5, 5) and the reference at (3, 3) gives +0.01; a corner at (1,
  // 5) gives -0.01.
  if (type == SettingUIScale1::ScaleType::BottomLeft) return right && above ? kStep : -kStep;
  return !right && !above ? kStep : -kStep;
}

}  // namespace

void SettingUIScale1::Update() {
  engine::GameObject* target = objectToScale.get();
  const engine::GameObject* reference = referenceObjectTransform.get();
  if (!_enabled || !target || !reference) return;
  const float step = StepFor(scaleType, transform().position(), reference->transform().position());
  if (step == 0.0f) return;
  // The same step goes to x, y and z.
  target->transform().localScale += glm::vec3(step);
  if (debugMode)
    GameDebugExtensions::Log("Scale of '" + target->name + "' now " +
                             std::to_string(target->transform().localScale.x));
}

}  // namespace game
