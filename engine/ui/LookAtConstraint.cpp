/*
 * On each late update, turns the object toward the weighted mean of its sources' current
 * positions. The source methods edit the list it reads. With nothing to look at, the rotation
 * stays as it was.
 */
#include "engine/ui/LookAtConstraint.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {

std::size_t LookAtConstraint::AddSource(ConstraintSource source) {
  sources_.push_back(std::move(source));
  return sources_.size() - 1;
}

ConstraintSource LookAtConstraint::GetSource(std::size_t index) const {
  return IsValidIndex(index) ? sources_[index] : ConstraintSource{};
}

void LookAtConstraint::SetSource(std::size_t index, ConstraintSource source) {
  if (IsValidIndex(index)) sources_[index] = std::move(source);
}

bool LookAtConstraint::IsValidIndex(std::size_t index) const {
  if (index < sources_.size()) return true;
  Log::Warning("Look-at constraint on '" + gameObject().name + "' has no source " +
               std::to_string(index));
  return false;
}

void LookAtConstraint::LateUpdate() {
  if (!constraintActive) return;
  glm::vec3 weighted{0.0f};
  float totalWeight = 0.0f;
  for (const ConstraintSource& source : sources_) {
    const GameObject* object = source.sourceObject.get();
    // Written as a negated comparison so that a NaN weight is skipped too; it would spoil the
    // whole sum.
    if (!object || !object->activeInHierarchy() || !(source.weight > 0.0f)) continue;
    weighted += object->transform().position() * source.weight;
    totalWeight += source.weight;
  }
  if (totalWeight <= 0.0f) return;
  // Weight 1 at x = 0 and weight 3 at x = 4 give x = 12 / 4 = 3.
  const glm::vec3 target = weighted / totalWeight;
  const glm::vec3 direction = target - transform().position();
  const float length = glm::length(direction);
  // An object sitting on its target has no direction to face, and the length is a divisor below.
  if (length < 1e-6f) return;
  // Looking straight up or down needs another up axis, or the rotation turns into NaN.
  const bool vertical = std::abs(direction.y / length) > 0.9999f;
  transform().LookAt(target, vertical ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
}

}  // namespace engine
