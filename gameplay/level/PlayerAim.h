#pragma once

namespace weapons {
class WeaponController;
}

namespace game {

class GameObjectsContainer;

// The player's guns sit on the roof and fire along the nose, and a car ahead is seldom at that
// height (a monster truck's roof is above a buggy's), so each launcher is raised or lowered
// at the nearest enemy in its sight, a narrow cone ahead within its range. Turning toward a
// target stays the driver's job; with none in sight the guns point along the nose.
void AimAtEnemyAhead(weapons::WeaponController& arms, const GameObjectsContainer& registry);

}  // namespace game
