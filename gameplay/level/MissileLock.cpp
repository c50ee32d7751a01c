/*
 * Times the missile lock. Each Track call looks for the nearest enemy in the cone through
 * EnemyInSight, then either adds the step to the hold time, lets the grace run, or drops the
 * candidate and takes what it sees now. The accessors only read the outcome.
 */
#include "gameplay/level/MissileLock.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/GameObject.h"
#include "gameplay/level/PlayerAim.h"

namespace game {

void MissileLock::Track(const engine::Transform& mount, float range,
                        const GameObjectsContainer& registry, float seconds) {
  const glm::vec3 forward = mount.forward();
  const glm::vec3 flat(forward.x, 0.0f, forward.z);
  std::optional<Sighting> seen;
  // A mount pointing almost straight up or down has no flat direction to normalise, so it sees
  // nobody.
  if (glm::length(flat) > 1e-3f)
    seen = EnemyInSight(mount.position(), glm::normalize(flat), range, kConeDegrees, registry);
  engine::GameObject* current = candidate_.get();
  if (current && (current->IsDestroying() || !current->activeInHierarchy())) current = nullptr;
  if (current && seen && seen->enemy == current) {
    heldSeconds_ += seconds;
    lostSeconds_ = 0.0f;
    return;
  }
  // The candidate is out of the cone (another enemy may be nearer in it): kept for the grace.
  if (current) {
    lostSeconds_ += seconds;
    if (lostSeconds_ <= kGraceSeconds) return;
  }
  Clear();
  // The step that finds a candidate adds no hold time.
  if (seen) candidate_ = seen->enemy;
}

void MissileLock::Clear() {
  candidate_ = {};
  heldSeconds_ = 0.0f;
  lostSeconds_ = 0.0f;
}

float MissileLock::progress() const {
  return candidate_ ? std::clamp(heldSeconds_ / kLockSeconds, 0.0f, 1.0f) : 0.0f;
}

}  // namespace game
