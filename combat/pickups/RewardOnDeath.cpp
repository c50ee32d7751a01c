/*
 * Copies one kill reward, picked at random from the scene registry's templates, onto the ground
 * beneath the car. VehicleDamage reaches GiveReward through its death event, while the car's
 * object and its position can still be read. With no registry, no templates or an empty pick,
 * nothing is dropped and rewardInstantiated keeps its earlier value.
 */
#include "combat/pickups/RewardOnDeath.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/physics/Physics.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/weapons/WeaponMath.h"

namespace game {
namespace {

constexpr float kGroundProbeLength = 3.0f;
constexpr float kDropWithoutGround = 0.5f;

}  // namespace

void RewardOnDeath::GiveReward() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->prefabsContainer) {
    GameDebugExtensions::LogWarning("No kill rewards: the scene has no templates", this, true);
    return;
  }
  const auto& rewards = registry->prefabsContainer->rewardsOnKill;
  if (rewards.empty()) return;
  const auto& reward =
      rewards[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rewards.size())))];
  if (!reward) {
    GameDebugExtensions::LogWarning("An empty kill reward entry was picked", this, true);
    return;
  }

  // Probed before the reward exists, so the ray cannot land on the reward itself.
  const glm::vec3 from = transform().position();
  engine::RaycastHit hit;
  const bool grounded = engine::Physics::Raycast(from, -transform().up(), kGroundProbeLength, hit);
  engine::GameObject& drop = engine::Instantiate(*reward);
  if (grounded) {
    drop.transform().SetPosition(hit.point);
    drop.transform().SetRotation(weapons::LookRotation(hit.normal));
  } else {
    // With no ground within 3 units, the reward goes 0.5 below the car along the world's y axis,
    // for example from 8.0 to 7.5, and gets no new rotation.
    drop.transform().SetPosition(from - glm::vec3(0.0f, kDropWithoutGround, 0.0f));
  }
  rewardInstantiated = &drop;
}

}  // namespace game
