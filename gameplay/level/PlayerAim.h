#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace weapons {
class WeaponController;
}

namespace game {

class GameObjectsContainer;

// Half the width of the guns' sight, in degrees either side of the nose.
inline constexpr float kGunSightDegrees = 15.0f;

// The nearest enemy inside a cone of `degrees` either side of the flat `nose` and within
// `range` (measured flat), seen from `from`: the car, and the way from `from` to the middle of
// its body.
struct Sighting {
  engine::GameObject* enemy = nullptr;
  glm::vec3 toward{0.0f};
};
std::optional<Sighting> EnemyInSight(glm::vec3 from, glm::vec3 nose, float range, float degrees,
                                     const GameObjectsContainer& registry);

// The middle of an enemy's body, where a shot should go.
glm::vec3 AimPoint(const engine::GameObject& enemy);
// Where a shot of `speed` fired from `from` now meets a car at `at` that keeps `velocity`.
glm::vec3 LeadPoint(glm::vec3 from, glm::vec3 at, glm::vec3 velocity, float speed);
// The same for an enemy car (its body's middle and velocity).
glm::vec3 LeadPoint(glm::vec3 from, const engine::GameObject& enemy, float speed);

// The player's guns sit on the roof and fire along the nose, and a car ahead is seldom at that
// height (a monster truck's roof is above a buggy's) or quite in line, so each launcher turns
// to the nearest enemy in its sight, a narrow cone ahead within its range: the guns to where
// their bullets meet it, the missile pod to its body. Bringing the target into the sight stays
// the driver's job; with none in sight the guns point along the nose.
void AimAtEnemyAhead(weapons::WeaponController& arms, const GameObjectsContainer& registry);

}  // namespace game
