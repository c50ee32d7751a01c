/*
 * Finds the nearest enemy ahead and turns the launchers' muzzles to it. AimAtEnemyAhead asks
 * EnemyInSight once per launcher, then picks a lead point for bullets or the body's middle for the
 * rest. Distances and angles are judged flat, while the final aim keeps the height difference.
 */
#include "gameplay/level/PlayerAim.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "packages/weapons/WeaponMath.h"

namespace game {
namespace {

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

glm::vec3 AimPoint(const engine::GameObject& enemy) {
  // The box centre is in the car's own space, so it must be transformed; without a box the
  // object's origin serves.
  if (const auto* box = enemy.GetComponent<engine::BoxCollider>())
    return enemy.transform().TransformPoint(box->center());
  return enemy.transform().position();
}

glm::vec3 LeadPoint(glm::vec3 from, glm::vec3 at, glm::vec3 velocity, float speed) {
  if (speed <= 0.0f) return at;
  // Two passes: the flight time to where the car will be is close enough after the second.
  glm::vec3 meet = at;
  // With a car 100 ahead driving away at 20 and a shot speed of 100, the first pass gives 120, the
  // second 124; the exact meeting point is 125.
  for (int pass = 0; pass < 2; ++pass) meet = at + velocity * (glm::distance(from, meet) / speed);
  return meet;
}

glm::vec3 LeadPoint(glm::vec3 from, const engine::GameObject& enemy, float speed) {
  const auto* body = enemy.GetComponent<engine::Rigidbody>();
  return LeadPoint(from, AimPoint(enemy), body ? body->velocity() : glm::vec3(0.0f), speed);
}

std::optional<Sighting> EnemyInSight(glm::vec3 from, glm::vec3 nose, float range, float degrees,
                                     const GameObjectsContainer& registry) {
  const float cosine = std::cos(glm::radians(degrees));
  std::optional<Sighting> nearest;
  // Starting at the range lets one comparison reject both cars out of range and cars farther than
  // the best so far.
  float best = range;
  for (const auto& enemy : registry.enemiesCarContainer) {
    engine::GameObject* car = enemy.get();
    if (!car || !car->activeInHierarchy() || car->IsDestroying()) continue;
    const glm::vec3 toward = AimPoint(*car) - from;
    const float along = glm::length(Flat(toward));
    // The near-zero test must come before the division by the same length.
    if (along >= best || along < 1e-3f || glm::dot(Flat(toward) / along, nose) < cosine) continue;
    best = along;
    nearest = Sighting{car, toward};
  }
  return nearest;
}

void AimAtEnemyAhead(weapons::WeaponController& arms, const GameObjectsContainer& registry) {
  for (int index = 0; index < static_cast<int>(arms.launchers.size()); ++index) {
    weapons::WeaponLauncher* launcher = arms.GetLauncher(index);
    if (!launcher || !launcher->muzzle) continue;
    engine::Transform& muzzle = launcher->muzzle->transform();
    const engine::Transform& mount = launcher->transform();
    const glm::vec3 flatNose = Flat(mount.forward());
    if (glm::length(flatNose) < 1e-3f) continue;
    const glm::vec3 nose = glm::normalize(flatNose);
    // The nose comes from the mount, since the muzzle's own direction is what this loop turns.
    const std::optional<Sighting> sighting =
        EnemyInSight(muzzle.position(), nose, launcher->range, kGunSightDegrees, registry);
    if (!sighting) {
      // The identity rotation undoes the last aim, so the muzzle follows its parent again.
      muzzle.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      continue;
    }
    const bool bullets = launcher->kind == weapons::WeaponLauncher::kBullets;
    const glm::vec3 at =
        bullets ? LeadPoint(muzzle.position(), *sighting->enemy, launcher->projectileSpeed)
                : muzzle.position() + sighting->toward;
    muzzle.SetRotation(weapons::LookRotation(at - muzzle.position()));
  }
}

}  // namespace game
