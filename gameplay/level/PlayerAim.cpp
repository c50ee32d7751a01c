#include "gameplay/level/PlayerAim.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "engine/physics/BoxCollider.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "packages/weapons/WeaponMath.h"

namespace game {
namespace {

// Half the width of the sight, in degrees either side of the nose.
constexpr float kSightDegrees = 15.0f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// The middle of an enemy's body, where a shot should go.
glm::vec3 AimPoint(const engine::GameObject& enemy) {
  if (const auto* box = enemy.GetComponent<engine::BoxCollider>())
    return enemy.transform().TransformPoint(box->center());
  return enemy.transform().position();
}

// Where the nearest enemy in the sight is seen from `muzzle`, or nothing.
std::optional<glm::vec3> InSight(const engine::Transform& muzzle, glm::vec3 nose, float range,
                                 const GameObjectsContainer& registry) {
  const float cosine = std::cos(glm::radians(kSightDegrees));
  std::optional<glm::vec3> nearest;
  float best = range;
  for (const auto& enemy : registry.enemiesCarContainer) {
    const engine::GameObject* car = enemy.get();
    if (!car || !car->activeInHierarchy() || car->IsDestroying()) continue;
    const glm::vec3 toward = AimPoint(*car) - muzzle.position();
    const float along = glm::length(Flat(toward));
    if (along >= best || along < 1e-3f || glm::dot(Flat(toward) / along, nose) < cosine) continue;
    best = along;
    nearest = toward;
  }
  return nearest;
}

}  // namespace

void AimAtEnemyAhead(weapons::WeaponController& arms, const GameObjectsContainer& registry) {
  for (int index = 0; index < static_cast<int>(arms.launchers.size()); ++index) {
    weapons::WeaponLauncher* launcher = arms.GetLauncher(index);
    if (!launcher || !launcher->muzzle) continue;
    engine::Transform& muzzle = launcher->muzzle->transform();
    const engine::Transform& mount = launcher->transform();
    const glm::vec3 flatNose = Flat(mount.forward());
    if (glm::length(flatNose) < 1e-3f) continue;
    const glm::vec3 nose = glm::normalize(flatNose);
    const std::optional<glm::vec3> toward = InSight(muzzle, nose, launcher->range, registry);
    if (!toward) {
      muzzle.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      continue;
    }
    // Straight along the nose as seen from above, tilted to the enemy's height.
    const glm::vec3 aim = nose * glm::length(Flat(*toward)) + glm::vec3(0.0f, toward->y, 0.0f);
    muzzle.SetRotation(weapons::LookRotation(aim));
  }
}

}  // namespace game
